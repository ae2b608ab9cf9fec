#pragma once

#include <string>

#include "controls/base/control_bases.h"
#include "dbcontrols/field_data_link.h"
#include "foundation/system/timer.h"
#include "platform/gui/widgets/edits.h"

namespace qx {

class TDataSource;

/// A single-line edit in a frame, in place of a border of its own.
class TQXFramedCustomEdit : public WithControlInterfaces<WithSunkenFrame<TCustomEdit>> {
    QX_CLASS(TQXFramedCustomEdit, TCustomEdit);

public:
    virtual std::string GetAbout() const;

    static void Publish(Publisher<TQXFramedCustomEdit> published);

protected:
    using Framed = WithControlInterfaces<WithSunkenFrame<TCustomEdit>>;
};

/// An edit that, when the user pauses typing, moves its data set to the first record at or after the text.
class TQXDBSearchEdit : public TQXFramedCustomEdit {
    QX_CLASS(TQXDBSearchEdit, TQXFramedCustomEdit);

public:
    std::string GetAbout() const override;
    TDataSource* GetDataSource() const { return data_link_ ? data_link_->GetDataSource() : nullptr; }
    void SetDataSource(TDataSource* value);
    const std::string& GetSearchField() const { return search_field_; }
    void SetSearchField(const std::string& value) { search_field_ = value; }
    /// In milliseconds; -1 without a timer.
    int GetSearchDelay() const { return timer_ ? timer_->GetInterval() : -1; }
    void SetSearchDelay(int value);

    /// Changes the text, with the caret behind it, and searches nothing.
    void SetTextWithoutSearch(const std::string& value);
    /// `SearchField`, or else the first field of the data set's sort order.
    std::string ComputeFieldToSearchIn() const;
    /// Throws EQXDBError when the data set lacks the field, and for whatever the search throws.
    virtual void FindNearestEntry();
    /// Answers whether a record was found; false when nothing was searched.
    bool FindNearestWithLocate(const std::string& fieldName);
    virtual void StartSearchTimer();
    virtual void SearchOnTimer(TObject& sender);

    static void Publish(Publisher<TQXDBSearchEdit> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Change() override;

private:
    Owned<TQXDBFieldDataLink> data_link_;
    Owned<TQXTimer> timer_;
    std::string search_field_;
    bool no_search_ = false;
};

}  // namespace qx
