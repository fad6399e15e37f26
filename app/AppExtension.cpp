/*
 * Gathers extensions as static initialisers register them, then runs them sorted, so neither link
 * order nor file order decides who goes first.
 */
#include "app/AppExtension.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mf {

namespace {

struct Entry {
    std::string name;
    int order;
    AppExtensionFn fn;
};

std::vector<Entry>& Extensions() {
    // Built on first call, so a registration during another file's static initialisation finds a
    // constructed list.
    static std::vector<Entry> list;
    return list;
}

}  // namespace

bool RegisterAppExtension(const char* name, int order, AppExtensionFn fn) {
    Extensions().push_back({name, order, fn});
    return true;
}

void InstallAppExtensions(GameHost& host, ScriptRunner* runner) {
    auto list = Extensions();
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    for (const Entry& e : list) e.fn(host, runner);
}

}  // namespace mf
