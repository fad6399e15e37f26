#include "player/LayoutCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "player/RecordCodec.h"
#include "player/SaveFields.h"

namespace mf {

namespace {

// One value of a record: where it lives and how wide it is in the stream.
struct ValueRef {
    void* at;
    bool flag;  // a bool (1 byte), else a 32-bit integer
};

// Walks a record's field table, collecting its values and shape; in `build` mode first sizes
// each list and dictionary from a given shape.
class Walker {
public:
    Walker(bool build, const std::vector<std::uint32_t>* shape) : build_(build), given_(shape) {
        values.reserve(512);  // a record of the game has about 300 values
        this->shape.reserve(16);
    }

    std::vector<ValueRef> values;
    std::vector<std::uint32_t> shape;
    bool ok = true;

    template <class T>
    void Int(std::string_view, T& v, IntRange) {
        if constexpr (sizeof(T) == 4)
            values.push_back({&v, false});
        else
            ok = false;
    }
    void Real(std::string_view, double&, RealRange) { ok = false; }
    void Flag(std::string_view, bool& v) { values.push_back({&v, true}); }
    template <class IdType>
    void Id(std::string_view, IdType& v, IdRule) {
        static_assert(sizeof(IdType) == 4);
        values.push_back({&v, false});
    }
    template <class R>
    void Records(std::string_view, std::vector<R>& list, std::size_t) {
        Size(list);
        for (R& r : list) SaveFields<R>::Visit(r, *this);
    }
    void Ids(std::string_view, std::vector<ItemID>& list, IdRule, std::size_t) {
        Size(list);
        for (ItemID& id : list) values.push_back({&id, false});
    }
    void Ints(std::string_view, std::vector<std::int32_t>& list, IntRange, std::size_t) {
        Size(list);
        for (std::int32_t& v : list) values.push_back({&v, false});
    }
    template <class K>
    void Map(OrderedDict<K, std::int32_t>& map) {
        std::uint32_t n = static_cast<std::uint32_t>(map.size());
        if (build_) {
            n = Next();
            map.clear();
            for (std::uint32_t i = 0; i < n && ok; ++i) map.AddUnchecked(K{}, 0);
        }
        shape.push_back(n);
        for (auto& e : map) {
            values.push_back({&e.first, false});
            values.push_back({&e.second, false});
        }
    }
    void IntMap(std::string_view, OrderedDict<std::int32_t, std::int32_t>& map, IntRange,
                IntRange) {
        Map(map);
    }
    void Counters(std::string_view, OrderedDict<ItemID, std::int32_t>& items) { Map(items); }
    void Formation(std::string_view, DoiHinh& d, std::vector<ItemID>&) {
        Size(d.quanIDs);
        for (ItemID& id : d.quanIDs) values.push_back({&id, false});
        Size(d.quanSlots);
        for (int2& c : d.quanSlots) {
            values.push_back({&c.x, false});
            values.push_back({&c.y, false});
        }
    }

private:
    template <class T>
    void Size(std::vector<T>& list) {
        if (build_) list.resize(Next());
        shape.push_back(static_cast<std::uint32_t>(list.size()));
    }
    std::uint32_t Next() {
        if (!given_ || at_ >= given_->size()) {
            ok = false;
            return 0;
        }
        return (*given_)[at_++];
    }

    bool build_;
    const std::vector<std::uint32_t>* given_;
    std::size_t at_ = 0;
};

std::vector<ValueRef> Walk(UserData& r, std::vector<std::uint32_t>& shape, bool& ok) {
    Walker w(false, nullptr);
    SaveFields<UserData>::Visit(r, w);
    shape = std::move(w.shape);
    ok = w.ok;
    return std::move(w.values);
}

// The bytes of one shape and where each value goes.
struct Layout {
    std::vector<std::uint32_t> shape;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> offsets;  // per value, in field-table order
    std::vector<std::uint8_t> flags;     // per value: 1 for a bool
    // The stretches of `bytes` that hold no value, as [begin, end).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> fixed;
};

void Put(std::uint8_t* p, const ValueRef& v) {
    if (v.flag)
        *p = *static_cast<const bool*>(v.at) ? 1 : 0;
    else
        std::memcpy(p, v.at, 4);
}

std::vector<std::uint8_t> ByGraph(const UserData& r) {
    std::vector<std::uint8_t> out;
    RecordCodec::EncodeByGraph(r, out);
    return out;
}

// Learns the layout of the record's shape from the graph codec: one encoding with every
// integer replaced by a marker of its own, and a few in which the flags spell their indices in
// binary. Nothing when the layout cannot be pinned down (then the graph codec serves).
std::unique_ptr<Layout> Learn(const UserData& record) {
    auto layout = std::make_unique<Layout>();
    UserData probe = record;
    bool ok = true;
    std::vector<ValueRef> values = Walk(probe, layout->shape, ok);
    if (!ok || values.empty()) return nullptr;
    const std::vector<std::uint8_t> base = ByGraph(record);
    const std::size_t n = values.size();
    if (n >= 0xffff) return nullptr;
    std::vector<std::int64_t> offset(n, -1);

    // Integers: marker 0x7E5A0000 + index, found by its two high bytes.
    std::vector<std::size_t> ints, flags;
    for (std::size_t i = 0; i < n; ++i) (values[i].flag ? flags : ints).push_back(i);
    for (std::size_t i : ints) {
        const std::uint32_t marker = 0x7E5A0000u | static_cast<std::uint32_t>(i);
        std::memcpy(values[i].at, &marker, 4);
    }
    for (std::size_t i : flags) *static_cast<bool*>(values[i].at) = false;
    const std::vector<std::uint8_t> marked = ByGraph(probe);
    if (marked.size() != base.size()) return nullptr;
    std::size_t found = 0;
    for (std::size_t p = 0; p + 4 <= marked.size(); ++p) {
        if (marked[p + 3] != 0x7E || marked[p + 2] != 0x5A) continue;
        const std::size_t i = marked[p] | (std::size_t(marked[p + 1]) << 8);
        if (i >= n || values[i].flag || offset[i] >= 0) return nullptr;
        offset[i] = static_cast<std::int64_t>(p);
        ++found;
    }
    if (found != ints.size()) return nullptr;

    // Flags: bit j of (index in `flags` + 1) in encoding j; a byte that changes is a flag's.
    int bits = 0;
    while ((std::size_t(1) << bits) <= flags.size()) ++bits;
    std::vector<std::uint32_t> code(base.size(), 0);
    for (int j = 0; j < bits; ++j) {
        for (std::size_t k = 0; k < flags.size(); ++k)
            *static_cast<bool*>(values[flags[k]].at) = ((k + 1) >> j) & 1;
        const std::vector<std::uint8_t> spelt = ByGraph(probe);
        if (spelt.size() != base.size()) return nullptr;
        for (std::size_t p = 0; p < spelt.size(); ++p)
            if (spelt[p] != marked[p]) code[p] |= 1u << j;
    }
    std::size_t flagsFound = 0;
    for (std::size_t p = 0; p < code.size(); ++p) {
        if (code[p] == 0) continue;
        const std::size_t k = code[p] - 1;
        if (k >= flags.size() || offset[flags[k]] >= 0) return nullptr;
        offset[flags[k]] = static_cast<std::int64_t>(p);
        ++flagsFound;
    }
    if (flagsFound != flags.size()) return nullptr;

    // No two values share a byte; the stretches between them are the fixed bytes.
    std::vector<std::uint8_t> used(base.size(), 0);
    layout->offsets.resize(n);
    layout->flags.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t w = values[i].flag ? 1 : 4;
        for (std::size_t b = 0; b < w; ++b) {
            if (used[offset[i] + b]) return nullptr;
            used[offset[i] + b] = 1;
        }
        layout->offsets[i] = static_cast<std::uint32_t>(offset[i]);
        layout->flags[i] = values[i].flag;
    }
    for (std::uint32_t p = 0; p < base.size();) {
        if (used[p]) {
            ++p;
            continue;
        }
        std::uint32_t e = p;
        while (e < base.size() && !used[e]) ++e;
        layout->fixed.emplace_back(p, e);
        p = e;
    }
    layout->bytes = base;
    // The layout must give back the very bytes the graph codec gave.
    std::vector<std::uint8_t> again = layout->bytes;
    UserData copy = record;
    std::vector<std::uint32_t> shape;
    const std::vector<ValueRef> mine = Walk(copy, shape, ok);
    for (std::size_t i = 0; i < n; ++i) Put(&again[layout->offsets[i]], mine[i]);
    if (again != base) return nullptr;
    return layout;
}

// The layouts of this thread, most recently used first.
struct Cache {
    static constexpr std::size_t kKept = 8;
    std::vector<std::unique_ptr<Layout>> layouts;
    Layout* Find(const std::vector<std::uint32_t>& shape) {
        for (std::size_t i = 0; i < layouts.size(); ++i)
            if (layouts[i]->shape == shape) {
                std::rotate(layouts.begin(), layouts.begin() + static_cast<std::ptrdiff_t>(i),
                            layouts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return layouts.front().get();
            }
        return nullptr;
    }
    void Add(std::unique_ptr<Layout> l) {
        layouts.insert(layouts.begin(), std::move(l));
        if (layouts.size() > kKept) layouts.pop_back();
    }
};
Cache& Layouts() {
    thread_local Cache cache;
    return cache;
}

}  // namespace

bool LayoutCodec::Encode(const UserData& record, std::vector<std::uint8_t>& out) {
    UserData& r = const_cast<UserData&>(record);  // walked for addresses only, never written
    std::vector<std::uint32_t> shape;
    bool ok = true;
    const std::vector<ValueRef> values = Walk(r, shape, ok);
    if (!ok) return false;
    Layout* layout = Layouts().Find(shape);
    if (!layout) {
        auto learnt = Learn(record);
        if (!learnt) return false;
        layout = learnt.get();
        Layouts().Add(std::move(learnt));
    }
    out.assign(layout->bytes.begin(), layout->bytes.end());
    for (std::size_t i = 0; i < values.size(); ++i) Put(&out[layout->offsets[i]], values[i]);
    return true;
}

bool LayoutCodec::Decode(std::span<const std::uint8_t> bytes, UserData& out) {
    for (const auto& l : Layouts().layouts) {
        const Layout& layout = *l;
        if (layout.bytes.size() != bytes.size()) continue;
        bool same = true;
        for (const auto& [b, e] : layout.fixed)
            if (std::memcmp(&layout.bytes[b], &bytes[b], e - b) != 0) {
                same = false;
                break;
            }
        if (!same) continue;
        UserData r;
        Walker w(true, &layout.shape);
        SaveFields<UserData>::Visit(r, w);
        if (!w.ok || w.values.size() != layout.offsets.size()) return false;
        for (std::size_t i = 0; i < w.values.size(); ++i) {
            const std::uint8_t* p = &bytes[layout.offsets[i]];
            if (layout.flags[i]) {
                if (*p > 1) return false;  // the graph reader says what is wrong with it
                *static_cast<bool*>(w.values[i].at) = *p == 1;
            } else {
                std::memcpy(w.values[i].at, p, 4);
            }
        }
        // A dictionary that holds one key twice is refused by the graph reader; leave it to it.
        for (std::size_t i = 0; i < r.items.size(); ++i)
            for (std::size_t j = i + 1; j < r.items.size(); ++j)
                if ((r.items.begin() + i)->first == (r.items.begin() + j)->first) return false;
        for (std::size_t i = 0; i < r.winCountMap.size(); ++i)
            for (std::size_t j = i + 1; j < r.winCountMap.size(); ++j)
                if ((r.winCountMap.begin() + i)->first == (r.winCountMap.begin() + j)->first)
                    return false;
        out = std::move(r);
        return true;
    }
    return false;
}

void LayoutCodec::Reset() {
    Layouts().layouts.clear();
}

}  // namespace mf
