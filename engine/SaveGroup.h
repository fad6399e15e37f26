#pragma once

// The saves of one action, gathered so that they reach the disk together: an action that
// changes two records (the player's coins and a reward's claim) keeps both or neither, whatever
// stops the game between them. While a group is open on the main thread, every save of a store
// or of the preferences joins it instead of being written; the group is handed over whole when
// it closes (to the SaveWriter's thread, or written at once without one):
//
//     SaveGroup group;          // the action's saves land together
//     user.AddItem(ItemID::Gold, reward);
//     user.Save();
//     collection.Save();
//     group.Commit();           // or at the end of the scope
//
// A group opened inside another joins the outer one, which alone commits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/SaveWriter.h"

namespace mf {

class SaveGroup {
public:
    SaveGroup();
    // Commits what is gathered, unless Commit did.
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;

    // Hands the gathered records over as one (nothing when empty) and closes the group. True
    // when handed to the writer thread, or (without one) when every file was written; each
    // record's `done` learns the outcome either way. An inner group only closes itself.
    bool Commit();

    // The group open on this thread, or null: the save layer then writes each record alone.
    static SaveGroup* Open();
    // Gathers a record (a later one of the same path replaces it).
    void Add(std::string path, std::vector<std::uint8_t> bytes, SaveWriter::Done done);
    std::size_t size() const { return records_.size(); }

private:
    SaveGroup* outer_ = nullptr;
    bool open_ = true;
    std::vector<SaveWriter::Record> records_;
};

}  // namespace mf
