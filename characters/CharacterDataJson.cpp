/*
 * Reads one character definition from JSON, checking names and ranges as it goes so that bad
 * content is reported at the place where it stands. Read works through the top-level fields and
 * hands skeletons, variants, effects and upgrade rows to the helpers, which return finished values
 * that it stores in the definition. Names of items, bones, animations and directions go through
 * ReadName. The result is not yet complete: Validate and AdoptRecords fill in derived values and
 * owner pointers afterwards.
 */
#include "characters/CharacterDataJson.h"

namespace mf {

namespace {

template <class E>
E ReadName(const JsonReader& r, std::optional<E> (*parse)(std::string_view), const char* what) {
    if (!r.json().is_string()) r.Fail(std::string("expected ") + what + " name");
    auto v = parse(r.As<std::string>());
    // The code counts on Fail not returning, because v is dereferenced right after it.
    if (!v) r.Fail(std::string("unknown ") + what + " \"" + r.As<std::string>() + "\"");
    return *v;
}

ItemID OptItem(const JsonReader& r, const char* key) {
    auto c = r.Optional(key);
    // A missing key means None, but a key that is present must hold a known name, so a typing
    // error does not quietly become None.
    return c ? CharacterDataJson::ReadItemID(*c) : ItemID::None;
}

std::shared_ptr<AnimEffect> ReadEffect(const JsonReader& r) {
    // Unknown keys are refused because the fields below are optional: a misspelt key would
    // otherwise leave its default in place unnoticed.
    r.RejectUnknownKeys({"skin0", "skin1", "skin2", "skin3", "skin4", "alwayPlay", "followBone",
                         "bone", "delay", "fxItems", "sounds"});
    auto e = std::make_shared<AnimEffect>();
    r.ReadOptional("skin0", e->skin0);
    r.ReadOptional("skin1", e->skin1);
    r.ReadOptional("skin2", e->skin2);
    r.ReadOptional("skin3", e->skin3);
    r.ReadOptional("skin4", e->skin4);
    r.ReadOptional("alwayPlay", e->alwayPlay);
    r.ReadOptional("followBone", e->followBone);
    r.ReadOptional("bone", e->bone);
    r.ReadOptional("delay", e->delay);
    if (e->delay < 0) r.FailAt("delay", "must not be negative");
    if (auto fx = r.Optional("fxItems"))
        for (const auto& f : fx->Elements()) e->fxItems.push_back(CharacterDataJson::ReadItemID(f));
    r.ReadOptional("sounds", e->sounds);
    return e;
}

AnimData ReadVariant(const JsonReader& r) {
    // Neither the damage nor the animation id is accepted here. MakeCopy writes both into each
    // copy, the id from the owning AnimInfo.
    r.RejectUnknownKeys({"ignoreHit", "skin0", "skin1", "skin2", "skin3", "skin4", "direction",
                         "name", "icon", "anim", "animEventNormal", "attackRange", "dmgPercent",
                         "effects"});
    AnimData a;
    r.ReadOptional("ignoreHit", a.ignoreHit);
    r.ReadOptional("skin0", a.skin0);
    r.ReadOptional("skin1", a.skin1);
    r.ReadOptional("skin2", a.skin2);
    r.ReadOptional("skin3", a.skin3);
    r.ReadOptional("skin4", a.skin4);
    if (auto d = r.Optional("direction"))
        a.direction = ReadName<AnimDirection>(*d, &AnimDirectionFromString, "direction");
    r.ReadOptional("name", a.name);
    r.ReadOptional("icon", a.icon);
    r.Read("anim", a.anim);
    if (a.anim.empty()) r.FailAt("anim", "must name a clip");
    r.ReadOptional("animEventNormal", a.animEventNormal);
    if (a.animEventNormal < 0) r.FailAt("animEventNormal", "must not be negative");
    // The working event time starts out equal to the authored one: animEventNormal 0.4 makes
    // animEvent 0.4 as well.
    a.animEvent = a.animEventNormal;
    r.ReadOptional("attackRange", a.attackRange);
    // The negated test refuses zero, negative values and NaN. It runs even when the key is absent,
    // so the default range has to pass it too.
    if (!(a.attackRange > 0)) r.FailAt("attackRange", "must be above 0");
    r.ReadOptional("dmgPercent", a.dmgPercent);
    if (auto fx = r.Optional("effects"))
        for (const auto& e : fx->Elements()) a.effects.push_back(ReadEffect(e));
    return a;
}

SpineData ReadSpine(const JsonReader& r) {
    r.RejectUnknownKeys({"skeletonDataAsset", "material", "skins", "AllBones", "boneDatas"});
    SpineData s;
    // The asset name is the one field a skeleton block must have. uiSpineData may be left out as a
    // whole, but once present it needs this name as well.
    r.Read("skeletonDataAsset", s.skeletonDataAsset);
    r.ReadOptional("material", s.material);
    r.ReadOptional("skins", s.skins);
    r.ReadOptional("AllBones", s.AllBones);
    if (auto bones = r.Optional("boneDatas"))
        for (const auto& b : bones->Elements()) {
            b.RejectUnknownKeys({"id", "name"});
            BoneData d;
            d.id = ReadName<BoneID>(b.Child("id"), &BoneIDFromString, "bone id");
            b.Read("name", d.name);
            // Bones keep their file order, and a repeated id is not refused here.
            s.boneDatas.push_back(std::move(d));
        }
    return s;
}

UpgradeType ReadUpgradeType(const JsonReader& r) {
    return r.AsEnum<UpgradeType>({{"Level", UpgradeType::Level},
                                  {"Evolve", UpgradeType::Evolve},
                                  {"Unlock", UpgradeType::Unlock},
                                  {"None", UpgradeType::None}},
                                 false);
}

UpgradeData ReadUpgrade(const JsonReader& r) {
    r.RejectUnknownKeys({"level", "requires"});
    UpgradeData u;
    r.Read("level", u.level);
    if (auto reqs = r.Optional("requires"))
        for (const auto& q : reqs->Elements()) {
            q.RejectUnknownKeys({"type", "requires", "attributeModifys"});
            UpgradeRequireData d;
            d.type = ReadUpgradeType(q.Child("type"));
            if (auto items = q.Optional("requires"))
                for (const auto& iv : items->Elements()) {
                    iv.RejectUnknownKeys({"item", "value"});
                    // Rows are stored as written, without merging equal items. GetUpgradeRequire
                    // sums them later, so gold rows of 100 and 50 ask for 150.
                    d.requires_.emplace_back(CharacterDataJson::ReadItemID(iv.Child("item")),
                                             iv.Get<int>("value"));
                }
            if (auto mods = q.Optional("attributeModifys"))
                for (const auto& m : mods->Elements()) {
                    m.RejectUnknownKeys({"attribute", "modifyType", "value"});
                    AttributeModify am;
                    am.attribute = CharacterDataJson::ReadItemID(m.Child("attribute"));
                    am.modifyType = m.Child("modifyType")
                                        .AsEnum<ModifyType>({{"Percent", ModifyType::Percent},
                                                             {"Add", ModifyType::Add},
                                                             {"Unlock", ModifyType::Unlock}},
                                                            false);
                    m.Read("value", am.value);
                    d.attributeModifys.push_back(am);
                }
            // Each requirement set keeps its own type, which lets one level carry separate costs
            // for Level, Evolve and Unlock.
            u.requires_.push_back(std::move(d));
        }
    return u;
}

}  // namespace

ItemID CharacterDataJson::ReadItemID(const JsonReader& r) {
    return ReadName<ItemID>(r, &ItemIDFromString, "ItemID");
}

CharacterData CharacterDataJson::Read(const JsonReader& r) {
    r.RejectUnknownKeys({"id",
                         "bulletID",
                         "ultimateBullet",
                         "bulletDestroy",
                         "tu_skill_fx",
                         "characterName",
                         "star",
                         "mergeOrder",
                         "hp",
                         "maxHp",
                         "moveSpeed",
                         "description",
                         "baseHP",
                         "rateUpgradeHP",
                         "baseAtk",
                         "rateUpgradeAtk",
                         "enemyLvUpPerLevel",
                         "spineData",
                         "uiSpineData",
                         "animInfos",
                         "soLanEvovle",
                         "level_unlock_require",
                         "videoUnlock",
                         "baseGoldLevelUp",
                         "addGoldLevelup",
                         "upgradeDatas"});
    CharacterData d;
    d.id = ReadItemID(r.Child("id"));
    d.bulletID = OptItem(r, "bulletID");
    d.ultimateBullet = OptItem(r, "ultimateBullet");
    d.bulletDestroy = OptItem(r, "bulletDestroy");
    d.tu_skill_fx = OptItem(r, "tu_skill_fx");
    r.ReadOptional("characterName", d.characterName);
    r.ReadOptional("star", d.star);
    r.ReadOptional("mergeOrder", d.mergeOrder);
    // The base stats are read and checked before hp and maxHp because they serve as their
    // defaults.
    r.Read("baseHP", d.baseHP);
    r.Read("baseAtk", d.baseAtk);
    if (d.baseHP <= 0) r.FailAt("baseHP", "must be above 0");
    if (d.baseAtk <= 0) r.FailAt("baseAtk", "must be above 0");
    // With baseHP 120 and neither key given, hp and maxHp both become 120. An authored value stays
    // on the definition only, since MakeCopy sets both anew from the stat rules.
    d.hp.SetValue(r.Get("hp", d.baseHP));
    d.maxHp = r.Get("maxHp", d.baseHP);
    // The fallback repeats the member's initial value of 3.0 and has to be changed together with
    // it.
    d.moveSpeed.SetValue(r.Get("moveSpeed", 3.0f));
    r.ReadOptional("description", d.description);
    r.ReadOptional("rateUpgradeHP", d.rateUpgradeHP);
    r.ReadOptional("rateUpgradeAtk", d.rateUpgradeAtk);
    r.ReadOptional("enemyLvUpPerLevel", d.enemyLvUpPerLevel);
    d.spineData = ReadSpine(r.Child("spineData"));
    if (auto ui = r.Optional("uiSpineData")) d.uiSpineData = ReadSpine(*ui);
    // Animations are kept in file order and a repeated id is not refused; lookups by id return the
    // first, so a later duplicate would not be found.
    for (const auto& ai : r.Child("animInfos").Elements()) {
        ai.RejectUnknownKeys({"id", "animDatas"});
        AnimInfo info;
        info.id = ReadName<AnimID>(ai.Child("id"), &AnimIDFromString, "animation id");
        for (const auto& v : ai.Child("animDatas").Elements())
            info.animDatas.push_back(ReadVariant(v));
        // This guarantees a variant in the definition only. The star filter in MakeCopy can still
        // empty the list of a copy, so users of a copy must allow for that.
        if (info.animDatas.empty())
            ai.FailAt("animDatas", "an animation needs at least one variant");
        d.animInfos.push_back(std::move(info));
    }
    r.ReadOptional("soLanEvovle", d.soLanEvovle);
    // The count is checked here because Validate passes it on to generate the upgrade table.
    if (d.soLanEvovle < 0) r.FailAt("soLanEvovle", "must not be negative");
    r.ReadOptional("level_unlock_require", d.level_unlock_require);
    r.ReadOptional("videoUnlock", d.videoUnlock);
    r.ReadOptional("baseGoldLevelUp", d.baseGoldLevelUp);
    r.ReadOptional("addGoldLevelup", d.addGoldLevelup);
    // These rows last only until Validate runs, which replaces the whole table with a generated
    // one.
    if (auto ups = r.Optional("upgradeDatas"))
        for (const auto& u : ups->Elements()) d.upgradeDatas.push_back(ReadUpgrade(u));
    // No root pointer is set here, as the definition is returned by value and its final address is
    // not settled; AdoptRecords has to run once it is stored.
    return d;
}

}  // namespace mf
