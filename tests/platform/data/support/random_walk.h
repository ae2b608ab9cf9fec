#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/data/support/memory_dataset.h"
#include "tests/support/testing.h"

namespace qx::test {

/// Moves, edits, inserts, deletes and locates at random in an open dataset whose text field Name is unique, while two
/// links read all their rows after every event. After each step the dataset must agree with a list of the names.
class RandomWalk {
public:
    /// `insertsInPlace`: whether an inserted record stays where it was entered, or goes to the end.
    RandomWalk(TDataSet& dataset, bool insertsInPlace) : dataset_(dataset), inserts_in_place_(insertsInPlace) {
        for (dataset_.First(); !dataset_.GetEOF(); dataset_.Next()) names_.push_back(Name().GetAsString());
        dataset_.First();
        grid_->OnEvent = [this](TDataEvent, TField*) { grid_->Column("Name"); };
    }

    /// Answers the names that the dataset should now hold.
    std::vector<std::string> Run(int steps) {
        for (step_ = 0; step_ < steps && !testing::Test::HasFailure(); ++step_) {
            SCOPED_TRACE("step " + std::to_string(step_));
            Step();
            ExpectShown(names_, position_);
        }
        return names_;
    }

private:
    TField& Name() const { return dataset_.FieldByName("Name"); }
    int Count() const { return static_cast<int>(names_.size()); }
    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }
    void GoTo(int position) { position_ = std::max(std::min(position, Count() - 1), 0); }

    void Step() {
        // Growing and shrinking take turns, so the walk passes through the empty dataset and a part-filled window.
        const bool growing = step_ / 150 % 2 == 1;
        switch (names_.empty() ? 0 : Below(10)) {
            case 0: return Add(Below(2) == 0);
            case 1:
            case 2:
            case 3: return growing ? Add(Below(2) == 0) : Delete();
            case 4: return Edit();
            case 5: dataset_.First(); return GoTo(0);
            case 6: dataset_.Last(); return GoTo(Count());
            case 7:
                GoTo(Below(Count()));
                EXPECT_TRUE(dataset_.Locate("Name", names_[position_]));
                return;
            default: {
                const int distance = Below(25) - 12;
                const int start = position_;
                GoTo(start + distance);
                EXPECT_EQ(dataset_.MoveBy(distance), position_ - start);
            }
        }
    }

    /// Enters a new name, looks at the window, and answers whether the record was posted.
    bool Enter(std::vector<std::string>& shown, int row) {
        shown[row] = "New " + std::to_string(step_);
        Name().SetAsString(shown[row]);
        if (Below(3) == 0) grid_->SetBufferCount(1 + Below(12));
        ExpectShown(shown, row);
        const bool post = Below(4) > 0;
        post ? dataset_.Post() : dataset_.Cancel();
        return post;
    }

    void Edit() {
        std::vector<std::string> shown = names_;
        dataset_.Edit();
        if (Enter(shown, position_)) names_ = shown;
    }

    void Add(bool append) {
        std::vector<std::string> shown = names_;
        const int row = append ? Count() : position_;
        shown.emplace(shown.begin() + row);
        append ? dataset_.Append() : dataset_.Insert();
        if (!Enter(shown, row)) return GoTo(row);
        position_ = inserts_in_place_ ? row : Count();
        names_.insert(names_.begin() + position_, shown[row]);
    }

    void Delete() {
        if (Below(3) == 0) {
            dataset_.Edit();
            Name().SetAsString("Doomed");
        }
        dataset_.Delete();
        names_.erase(names_.begin() + position_);
        GoTo(position_);
    }

    void ExpectShown(const std::vector<std::string>& names, int position) {
        ASSERT_EQ(dataset_.IsEmpty(), names.empty());
        EXPECT_EQ(Name().GetAsString(), names.empty() ? "" : names[position]);
        for (TWindowLink* link : {grid_.get(), list_.get()}) {
            const int count = std::min(link->GetBufferCount(), static_cast<int>(names.size()));
            const int first = position - link->GetActiveRecord();
            ASSERT_TRUE(first >= 0 && first + count <= std::ssize(names));
            EXPECT_EQ(link->Column("Name"), Log(names.begin() + first, names.begin() + first + count));
        }
    }

    TDataSet& dataset_;
    bool inserts_in_place_;
    Owned<TWindowLink> grid_ = New<TWindowLink>(dataset_, 10);
    Owned<TWindowLink> list_ = New<TWindowLink>(dataset_, 3);
    std::mt19937 random_{11};
    std::vector<std::string> names_;
    int position_ = 0;
    int step_ = 0;
};

}  // namespace qx::test
