// The reference peer of our save files: the same record classes as the game, run through Mono's
// BinaryFormatter. "write DIR" writes every fixture as DIR/NAME.mono.bin; "check DIR" reads every
// DIR/NAME.ours.bin (written by our C++ side from the same fixtures) and compares it field by
// field, and byte by byte with Mono's own file; "read DATA_DIR" reads every save file of a game's
// data folder (tests/peer/read-save.sh); "bench N" times Mono's round trip of the large player
// record.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public enum ItemID {
    None = 0, Music = 1, Sound = 2, Vibrate = 3, Win = 5, WinStreak = 6, Lose = 7, PlayingLevel = 8,
    Ads = 9, Gold = 10, day_of_year = 35, days_playing = 36, mapBG_1 = 38, mapBG_2 = 39,
    mapBG_3 = 40, AdsSkillWatched = 46, PlayingBonusLevel = 48, mapBG_4 = 69,
    playingLevelChallenge = 76, cheatAds = 78, CAB = 1100, GUN = 1101, ICE = 1102, BALL = 1103,
    Skill_None = 1202, KICK = 1300, CALL = 1301, EGG = 1302, MATH = 1303, MANGO = 1304,
    Danh_Gan_1 = 1400, Danh_Xa_1 = 1450, shop_map_1 = 1800, shop_map_2 = 1801, shop_map_3 = 1802,
    AdNetworkConsent = 999999, ShowedGDPR = 1000000
}

[Serializable]
public enum ScheduleID { None = 0, DailyReward = 1, AdsWatchToday = 2, AdsWatchDelay = 3 }

[Serializable]
public struct int2 {
    public int x;
    public int y;
    public int2(int x, int y) { this.x = x; this.y = y; }
}

[Serializable]
public class DoiHinh {
    public List<ItemID> quanIDs;
    public List<int2> quanSlots;
}

[Serializable]
public class UserHero {
    public ItemID id;
    public bool unlocked;
    public int videoUnlock;
    public int level;
    public int curMaxLevel;
    public int upStarCount;
    public int enemyLevelUpCount;
    public const int StartLevel = 1;
}

[Serializable]
public class UserSkill {
    public ItemID id;
    public bool unlocked;
    public bool oneTimeUnlock;
    public int skillNext;
    public int adsWatched;
    public int currentLevel;
    public int goldUpgrade;
}

[Serializable]
public class UserData {
    public const int BaseGold = 288;
    public const int GoldInc = 128;
    public Dictionary<ItemID, int> items;
    public List<UserHero> heroes;
    public List<ItemID> heroIDs;
    public bool tutCompleted;
    public ItemID usingHero;
    public int map;
    public Dictionary<int, int> winCountMap;
    public DoiHinh doiHinh;
    public int sessionCount = -1;
    public List<int> completedTutID;
    public int _goldBuyMeele = BaseGold;
    public int _goldBuyRange = BaseGold;
    public int _mapIndex;
    public int _spriteBossIndex;
    public int thuaSlotRangeAds;
    public int thuaSlotMeeleAds;
    public bool isWatchAdsBuyUnit;
    public ItemID _usingSkill;
    public List<UserSkill> skills;
    public int nextSkill = 1;
    public bool isOpenPopupCard;
    public List<ItemID> listWaitingUnits;
    public bool isWinChallengeMode;
    public bool isInTutMap;
}

[Serializable]
public class ScheduleTask {
    public ScheduleID id;
    public long startTime;
    public bool started;
    public int usedPeriodCount;
    public double onlineSeconds;
    [NonSerialized] public bool forceFinish;
}

[Serializable]
public class UserCollection {
    public ItemID id;
    public bool isClaimed;
}

[Serializable]
public class CollectionData {
    public List<UserCollection> userCollections;
}

[Serializable]
public class DailyRewardPersistentData {
    public int OpenPopupDay;
    public bool ClaimFirstReward;
    public int Day;
}

[Serializable]
public class UserMapItem {
    public ItemID mapID;
    public bool isUnlock;
    public bool oneTimeUnlock;
}

[Serializable]
public class UserShopData {
    public int adsWatchToday;
    public List<UserMapItem> listMapItems;
    public ItemID usingMap;
    public bool isUserSelect;
}

[Serializable]
public class UserSpinTalent {
    public int spinCount;
    public bool spinFree;
}

// The fixtures; tests/player/PeerFixtures.cpp builds the very same values.
static class Fixtures {
    static List<T> L<T>(params T[] xs) {
        var l = new List<T>();
        foreach (var x in xs) l.Add(x);
        return l;
    }

    static UserHero Hero(int k) {
        var id = (ItemID)(k < 10 ? 1400 + k : 1450 + k - 10);
        return new UserHero { id = id, unlocked = k % 3 == 0, videoUnlock = k % 2, level = 1 + k % 5,
                              curMaxLevel = 5 + 5 * (k % 2), upStarCount = k % 2, enemyLevelUpCount = 1 + k };
    }

    static UserHero NewHero(int k) {
        var id = (ItemID)(k < 10 ? 1400 + k : 1450 + k - 10);
        return new UserHero { id = id, unlocked = k == 0 || k == 10, videoUnlock = 0, level = 1,
                              curMaxLevel = 5, upStarCount = 0, enemyLevelUpCount = 1 };
    }

    public static UserData UserDataFull() {
        var d = new UserData();
        d.items = new Dictionary<ItemID, int>();
        ItemID[] counters = { ItemID.Music, ItemID.Sound, ItemID.Vibrate, ItemID.Win, ItemID.WinStreak,
                              ItemID.Lose, ItemID.PlayingLevel, ItemID.Gold, ItemID.day_of_year,
                              ItemID.days_playing, ItemID.AdsSkillWatched, ItemID.playingLevelChallenge,
                              ItemID.cheatAds, ItemID.ShowedGDPR, ItemID.AdNetworkConsent };
        int[] values = { 1, 1, 0, 12, 3, 4, 16, 123456, 200, 9, 2, 3, 0, 1, 1 };
        for (int i = 0; i < counters.Length; i++) d.items.Add(counters[i], values[i]);
        for (int k = 0; k < 20; k++) d.items.Add((ItemID)(k < 10 ? 1400 + k : 1450 + k - 10), k * 3 - 7);
        for (int k = 0; k < 5; k++) d.items.Add((ItemID)(1300 + k), 100000 * k);
        d.heroes = new List<UserHero>();
        d.heroIDs = new List<ItemID>();
        for (int k = 0; k < 20; k++) {
            d.heroes.Add(Hero(k));
            d.heroIDs.Add(Hero(k).id);
        }
        d.tutCompleted = true;
        d.usingHero = (ItemID)1403;
        d.map = 2;
        d.winCountMap = new Dictionary<int, int>();
        d.winCountMap.Add(0, 5);
        d.winCountMap.Add(1, 3);
        d.winCountMap.Add(2, 7);
        d.doiHinh = new DoiHinh { quanIDs = new List<ItemID>(), quanSlots = new List<int2>() };
        for (int k = 0; k < 15; k++) {
            d.doiHinh.quanIDs.Add((ItemID)(k % 2 == 0 ? 1400 + k % 10 : 1450 + k % 10));
            d.doiHinh.quanSlots.Add(new int2(k % 5, k / 5));
        }
        d.sessionCount = 41;
        d.completedTutID = L(0, 1, 2, 3, 5, 8);
        d._goldBuyMeele = 1184;
        d._goldBuyRange = 672;
        d._mapIndex = 0;
        d._spriteBossIndex = 2;
        d.thuaSlotRangeAds = 1;
        d.thuaSlotMeeleAds = 2;
        d.isWatchAdsBuyUnit = true;
        d._usingSkill = ItemID.CAB;
        d.skills = new List<UserSkill>();
        ItemID[] skills = { ItemID.CAB, ItemID.ICE, ItemID.BALL, ItemID.GUN };
        for (int j = 0; j < 4; j++)
            d.skills.Add(new UserSkill { id = skills[j], unlocked = j < 2, oneTimeUnlock = j < 3, skillNext = j + 1,
                                         adsWatched = j, currentLevel = 1 + j * 7, goldUpgrade = 1000 * (j + 1) + 200 * j });
        d.nextSkill = 3;
        d.isOpenPopupCard = true;
        d.listWaitingUnits = L((ItemID)1402, (ItemID)1451);
        d.isWinChallengeMode = false;
        d.isInTutMap = true;
        return d;
    }

    public static UserData UserDataNew() {
        var d = new UserData();
        d.items = new Dictionary<ItemID, int>();
        d.items.Add(ItemID.Gold, 512);
        d.items.Add(ItemID.Music, 1);
        d.items.Add(ItemID.Sound, 1);
        d.items.Add(ItemID.Vibrate, 1);
        d.heroes = new List<UserHero>();
        d.heroIDs = new List<ItemID>();
        for (int k = 0; k < 20; k++) {
            d.heroes.Add(NewHero(k));
            d.heroIDs.Add(NewHero(k).id);
        }
        d.usingHero = ItemID.Danh_Gan_1;
        d.winCountMap = new Dictionary<int, int>();
        d.doiHinh = new DoiHinh { quanIDs = L(ItemID.Danh_Xa_1, ItemID.Danh_Gan_1),
                                  quanSlots = L(new int2(4, 0), new int2(2, 0)) };
        d.completedTutID = new List<int>();
        d._usingSkill = ItemID.Skill_None;
        d.skills = new List<UserSkill>();
        ItemID[] skills = { ItemID.Skill_None, ItemID.CAB, ItemID.ICE, ItemID.BALL, ItemID.GUN };
        int[] prices = { 0, 1000, 2000, 3000, 4000 };
        for (int j = 0; j < 5; j++)
            d.skills.Add(new UserSkill { id = skills[j], skillNext = 1, currentLevel = 1, goldUpgrade = prices[j] });
        d.listWaitingUnits = new List<ItemID>();
        return d;
    }

    public static UserData UserDataEmpty() {
        var d = new UserData();
        d.items = new Dictionary<ItemID, int>();
        d.heroes = new List<UserHero>();
        d.heroIDs = new List<ItemID>();
        d.winCountMap = new Dictionary<int, int>();
        d.doiHinh = new DoiHinh { quanIDs = new List<ItemID>(), quanSlots = new List<int2>() };
        d.completedTutID = new List<int>();
        d.skills = new List<UserSkill>();
        d.listWaitingUnits = new List<ItemID>();
        return d;
    }

    public static List<ScheduleTask> Schedule() {
        return L(new ScheduleTask { id = ScheduleID.DailyReward, startTime = 638712345678901234L, started = true,
                                    usedPeriodCount = 2, onlineSeconds = 123.5, forceFinish = true },
                 new ScheduleTask { id = ScheduleID.AdsWatchToday, startTime = 638000000000000000L },
                 new ScheduleTask { id = ScheduleID.AdsWatchDelay, startTime = -1, started = true,
                                    usedPeriodCount = 7, onlineSeconds = 0.001 });
    }

    public static CollectionData Collection() {
        var c = new CollectionData { userCollections = new List<UserCollection>() };
        for (int k = 0; k < 7; k++) c.userCollections.Add(new UserCollection { id = (ItemID)(1400 + k), isClaimed = k % 2 == 1 });
        return c;
    }

    public static UserShopData Shop() {
        var s = new UserShopData { adsWatchToday = 2, listMapItems = new List<UserMapItem>(), usingMap = ItemID.mapBG_2,
                                   isUserSelect = true };
        ItemID[] maps = { ItemID.mapBG_1, ItemID.mapBG_2, ItemID.mapBG_3, ItemID.shop_map_1, ItemID.shop_map_2,
                          ItemID.shop_map_3, ItemID.mapBG_4 };
        for (int k = 0; k < 7; k++) s.listMapItems.Add(new UserMapItem { mapID = maps[k], isUnlock = k < 3, oneTimeUnlock = k < 2 });
        return s;
    }

    // Name, value. Names ending in "_nulls" hold null lists; our side reads them as empty lists
    // and never writes nulls, so they are checked in one direction only.
    public static List<KeyValuePair<string, object>> All() {
        var all = new List<KeyValuePair<string, object>>();
        Action<string, object> add = (n, o) => all.Add(new KeyValuePair<string, object>(n, o));
        add("UserData_full", UserDataFull());
        add("UserData_new", UserDataNew());
        add("UserData_empty", UserDataEmpty());
        add("UserData_nulls", new UserData());
        add("ScheduleTask_list", Schedule());
        add("ScheduleTask_empty", new List<ScheduleTask>());
        add("CollectionData", Collection());
        add("CollectionData_empty", new CollectionData { userCollections = new List<UserCollection>() });
        add("CollectionData_nulls", new CollectionData());
        add("DailyRewardPersistentData", new DailyRewardPersistentData { OpenPopupDay = 3, ClaimFirstReward = true, Day = 4 });
        add("UserShopData", Shop());
        add("UserShopData_nulls", new UserShopData { adsWatchToday = -5 });
        add("UserSpinTalent", new UserSpinTalent { spinCount = 5, spinFree = true });
        return all;
    }
}

static class Peer {
    static readonly BinaryFormatter Formatter = new BinaryFormatter();

    static byte[] Serialize(object o) {
        using (var ms = new MemoryStream()) {
            Formatter.Serialize(ms, o);
            return ms.ToArray();
        }
    }

    static object Deserialize(byte[] bytes) {
        using (var ms = new MemoryStream(bytes)) return Formatter.Deserialize(ms);
    }

    // Field-by-field comparison; appends one line per difference.
    static void Compare(string path, object want, object got, List<string> diffs) {
        if (want == null || got == null) {
            if (want != got) diffs.Add(path + ": want " + (want ?? "null") + ", got " + (got ?? "null"));
            return;
        }
        var t = want.GetType();
        if (t != got.GetType()) {
            diffs.Add(path + ": want type " + t + ", got " + got.GetType());
            return;
        }
        if (t.IsPrimitive || t.IsEnum || t == typeof(string)) {
            if (!want.Equals(got)) diffs.Add(path + ": want " + want + ", got " + got);
            return;
        }
        if (want is IDictionary) {
            var a = new List<DictionaryEntry>();
            var b = new List<DictionaryEntry>();
            foreach (DictionaryEntry e in (IDictionary)want) a.Add(e);
            foreach (DictionaryEntry e in (IDictionary)got) b.Add(e);
            if (a.Count != b.Count) diffs.Add(path + ": want " + a.Count + " entries, got " + b.Count);
            for (int i = 0; i < Math.Min(a.Count, b.Count); i++) {
                Compare(path + "{" + i + "}.key", a[i].Key, b[i].Key, diffs);
                Compare(path + "{" + i + "}.value", a[i].Value, b[i].Value, diffs);
            }
            return;
        }
        if (want is IList) {
            var a = (IList)want;
            var b = (IList)got;
            if (a.Count != b.Count) diffs.Add(path + ": want " + a.Count + " elements, got " + b.Count);
            for (int i = 0; i < Math.Min(a.Count, b.Count); i++) Compare(path + "[" + i + "]", a[i], b[i], diffs);
            return;
        }
        foreach (var f in t.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance)) {
            if (f.IsNotSerialized) continue;
            Compare(path + "." + f.Name, f.GetValue(want), f.GetValue(got), diffs);
        }
    }

    static int Write(string dir) {
        Directory.CreateDirectory(dir);
        foreach (var kv in Fixtures.All()) File.WriteAllBytes(Path.Combine(dir, kv.Key + ".mono.bin"), Serialize(kv.Value));
        Console.WriteLine("peer: wrote " + Fixtures.All().Count + " fixtures to " + dir);
        return 0;
    }

    static int Check(string dir) {
        int failed = 0, identical = 0, checkedCount = 0;
        foreach (var kv in Fixtures.All()) {
            if (kv.Key.EndsWith("_nulls")) continue;
            var ours = Path.Combine(dir, kv.Key + ".ours.bin");
            if (!File.Exists(ours)) {
                Console.WriteLine("FAIL " + kv.Key + ": " + ours + " is missing");
                failed++;
                continue;
            }
            checkedCount++;
            var bytes = File.ReadAllBytes(ours);
            object got;
            try {
                got = Deserialize(bytes);
            } catch (Exception e) {
                Console.WriteLine("FAIL " + kv.Key + ": Mono cannot read our file: " + e.Message);
                failed++;
                continue;
            }
            var diffs = new List<string>();
            Compare(kv.Key, kv.Value, got, diffs);
            var mono = Serialize(kv.Value);
            string bytesNote;
            if (mono.Length == bytes.Length && ((IStructuralEquatable)mono).Equals(bytes, StructuralComparisons.StructuralEqualityComparer)) {
                identical++;
                bytesNote = "byte-identical to Mono";
            } else {
                int i = 0;
                while (i < mono.Length && i < bytes.Length && mono[i] == bytes[i]) i++;
                bytesNote = "bytes differ from Mono at offset " + i + " (ours " + bytes.Length + ", Mono " + mono.Length + ")";
            }
            if (diffs.Count > 0) {
                failed++;
                Console.WriteLine("FAIL " + kv.Key + ":");
                foreach (var d in diffs) Console.WriteLine("  " + d);
            } else {
                Console.WriteLine("ok   " + kv.Key + ": equal values, " + bytesNote);
            }
        }
        Console.WriteLine("peer: " + checkedCount + " of our files read by Mono, " + failed + " failed, " + identical + " byte-identical");
        return failed == 0 ? 0 : 1;
    }

    // The save files of a data folder, by save name, and the root type each must hold.
    static readonly KeyValuePair<string, Type>[] SaveFiles = {
        new KeyValuePair<string, Type>("UserDataPath", typeof(UserData)),
        new KeyValuePair<string, Type>("TimeSchedulePath", typeof(List<ScheduleTask>)),
        new KeyValuePair<string, Type>("CollectionManagerPath", typeof(CollectionData)),
        new KeyValuePair<string, Type>("ShopManagerPath", typeof(UserShopData)),
        new KeyValuePair<string, Type>("DailyRewardPersistentDataPath", typeof(DailyRewardPersistentData)),
        new KeyValuePair<string, Type>("SpinTalentManagerPath", typeof(UserSpinTalent)),
    };

    // The heroes past their first level or cap: ", heroes [1400 level 2/5 star 0]".
    static string HeroLevels(UserData u) {
        if (u.heroes == null) return "";
        var parts = new List<string>();
        foreach (var h in u.heroes)
            if (h != null && (h.level > 1 || h.curMaxLevel > 5 || h.upStarCount > 0))
                parts.Add((int)h.id + " level " + h.level + "/" + h.curMaxLevel + " star " + h.upStarCount);
        return parts.Count == 0 ? "" : ", heroes [" + string.Join(", ", parts.ToArray()) + "]";
    }

    static string Summary(object o) {
        var u = o as UserData;
        if (u != null) {
            int gold = 0, level = 0;
            if (u.items != null) {
                u.items.TryGetValue(ItemID.Gold, out gold);
                u.items.TryGetValue(ItemID.PlayingLevel, out level);
            }
            return "Gold " + gold + ", PlayingLevel " + level + ", " + (u.heroes == null ? 0 : u.heroes.Count) +
                   " heroes, " + (u.doiHinh == null || u.doiHinh.quanIDs == null ? 0 : u.doiHinh.quanIDs.Count) +
                   " units in the formation" + HeroLevels(u);
        }
        var shop = o as UserShopData;
        if (shop != null) {
            int unlocked = 0;
            if (shop.listMapItems != null)
                foreach (var m in shop.listMapItems) if (m.isUnlock) unlocked++;
            return "using " + shop.usingMap + ", " + unlocked + " maps unlocked, " + shop.adsWatchToday +
                   " ads today, user select " + shop.isUserSelect;
        }
        var col = o as CollectionData;
        if (col != null) {
            var claimed = new List<string>();
            if (col.userCollections != null)
                foreach (var c in col.userCollections) if (c.isClaimed) claimed.Add(c.id.ToString());
            return "claimed [" + string.Join(",", claimed.ToArray()) + "]";
        }
        var daily = o as DailyRewardPersistentData;
        if (daily != null) return "Day " + daily.Day;
        var tasks = o as List<ScheduleTask>;
        if (tasks != null) {
            var parts = new List<string>();
            foreach (var t in tasks) parts.Add(t.id + (t.started ? " started" : ""));
            return tasks.Count + " entries" + (parts.Count > 0 ? ": " + string.Join(", ", parts.ToArray()) : "");
        }
        var l = o as IList;
        if (l != null) return l.Count + " entries";
        return null;
    }

    // Reads every save file present in a data folder (a game's persistent folder) with the
    // BinaryFormatter; fails when one does not read, holds another type, or none is there.
    static int Read(string dir) {
        if (!Directory.Exists(dir)) {
            Console.WriteLine("FAIL " + dir + ": no such folder");
            return 1;
        }
        int found = 0, failed = 0;
        foreach (var kv in SaveFiles) {
            var path = Path.Combine(dir, kv.Key);
            if (!File.Exists(path)) continue;
            found++;
            try {
                var o = Deserialize(File.ReadAllBytes(path));
                if (o == null || o.GetType() != kv.Value) {
                    Console.WriteLine("FAIL " + kv.Key + ": holds " + (o == null ? "null" : o.GetType().ToString()) +
                                      ", not " + kv.Value);
                    failed++;
                    continue;
                }
                var name = kv.Value == typeof(List<ScheduleTask>) ? "List<ScheduleTask>" : kv.Value.Name;
                var summary = Summary(o);
                // Whether the BinaryFormatter writes the value it read as the very same bytes.
                var bytes = File.ReadAllBytes(path);
                var mono = Serialize(o);
                string same;
                if (((IStructuralEquatable)mono).Equals(bytes, StructuralComparisons.StructuralEqualityComparer)) {
                    same = "byte-identical";
                } else {
                    int i = 0;
                    while (i < mono.Length && i < bytes.Length && mono[i] == bytes[i]) i++;
                    same = "bytes differ from Mono's at offset " + i;
                }
                Console.WriteLine("ok   " + kv.Key + ": " + name + (summary == null ? "" : " (" + summary + ")") + ", " + same);
            } catch (Exception e) {
                Console.WriteLine("FAIL " + kv.Key + ": Mono cannot read it: " + e.GetType().Name + ": " + e.Message);
                failed++;
            }
        }
        if (found == 0) {
            Console.WriteLine("FAIL " + dir + ": holds none of the save files");
            return 1;
        }
        Console.WriteLine("peer: " + found + " save files read by Mono, " + failed + " failed");
        return failed == 0 ? 0 : 1;
    }

    // Wall time and the process's processor time per round trip (the second is steadier on a
    // busy machine; it includes the collector's threads, which do Mono's work too).
    static int Bench(int n) {
        var d = Fixtures.UserDataFull();
        for (int i = 0; i < 200; i++) Deserialize(Serialize(d));
        var proc = Process.GetCurrentProcess();
        var cpu0 = proc.TotalProcessorTime;
        var sw = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) Deserialize(Serialize(d));
        sw.Stop();
        proc.Refresh();
        var cpu = proc.TotalProcessorTime - cpu0;
        var inv = System.Globalization.CultureInfo.InvariantCulture;
        double ns = sw.Elapsed.TotalMilliseconds * 1e6 / n;
        double cpuNs = cpu.TotalMilliseconds * 1e6 / n;
        Console.WriteLine("mono_roundtrip_ns " + ns.ToString("F0", inv) + " cpu_ns " + cpuNs.ToString("F0", inv) +
                          " bytes " + Serialize(d).Length);
        return 0;
    }

    static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write") return Write(args[1]);
        if (args.Length == 2 && args[0] == "check") return Check(args[1]);
        if (args.Length == 2 && args[0] == "bench") return Bench(int.Parse(args[1]));
        if (args.Length == 2 && args[0] == "read") return Read(args[1]);
        Console.Error.WriteLine("usage: MergeFront.exe write DIR | check DIR | read DATA_DIR | bench N");
        return 2;
    }
}
