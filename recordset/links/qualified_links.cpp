/*
 * Joins several recordsets behind one link, so that a field is addressed as a recordset's name, a
 * dot and the field's name. The multi-source link keeps a master and a list of further recordsets;
 * it resolves names and positions across them with the master first, and passes cursor moves and
 * operations to the further ones before its inherited handling. The group link instead keeps named
 * column sets that follow the master and are activated when their columns are looked up or listed.
 * While enumerating, a link makes itself the sink of each recordset and puts the qualifier before
 * each value. Saved states find their way back by recordset name.
 */
#include "recordset/links/qualified_links.h"

#include <algorithm>

#include "foundation/operations.h"
#include "foundation/text/string_utils.h"
#include "foundation/text/words.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text/text.h"
#include "recordset/internal/items.h"
#include "recordset/sql/sql_text.h"

namespace qx {

namespace {

// Compares without regard to case. A recordset that cannot tell its name matches nothing, not even
// an empty name.
bool HasName(const IUnknown* recordset, const std::string& name) {
    const auto named = Query<IQXGetName>(recordset);
    return named && SameText(named->GetName(), name);
}

/// The state of one recordset, which goes back only to a recordset of that name.
class TQXSourceStateWrapper {
public:
    // Either interface may be missing: without a name the state finds no named recordset to return
    // to, and without state support only the name is kept.
    explicit TQXSourceStateWrapper(const IUnknown* recordset) {
        if (const auto states = Query<IQXSaveRestoreState>(recordset)) state_ = states->CaptureState();
        if (const auto named = Query<IQXGetName>(recordset)) name_ = named->GetName();
    }

    /// False when the recordset is another one.
    bool RestoreState(const IUnknown* recordset) const {
        if (!HasName(recordset, name_)) return false;
        if (const auto states = Query<IQXSaveRestoreState>(recordset)) states->RestoreState(state_);
        // True means that the name matched, even if the recordset cannot restore a state. The
        // caller uses this to stop its search.
        return true;
    }

private:
    std::string name_;
    Ref<IUnknown> state_;
};

// Holds the state of the master and of each further recordset as they were when the link was
// captured.
class TQXMultiLinkStateHolder : public Implements<TQXInterfacedObject, IRestoreToMultiLink> {
    QX_CLASS(TQXMultiLinkStateHolder, TQXInterfacedObject);

public:
    void RestoreToMultiLink(IMultiLinkSources* sources) override {
        if (const auto link = Query<IQXGetReferencedObject>(sources))
            master_state_.RestoreState(link->GetReferencedObject(Ord(okiInterfaceSource)));
        // Matches by name and not by index, so sources may have been added, removed or reordered
        // since the capture. One without a saved state is left alone, and of several states with
        // the same name the first is used.
        for (int index = 0; sources && index < sources->GetSourceCount(); ++index) {
            for (const TQXSourceStateWrapper& state : source_states_) {
                if (state.RestoreState(sources->GetSource(index))) break;
            }
        }
    }

protected:
    void Create(const TQXInterfaceMultiSourceLink& link) {
        inherited::Create(true);
        master_state_ = TQXSourceStateWrapper(link.GetMasterSource());
        for (int index = 0; index < link.GetSourceCount(); ++index) source_states_.emplace_back(link.GetSource(index));
    }

private:
    TQXSourceStateWrapper master_state_{nullptr};
    std::vector<TQXSourceStateWrapper> source_states_;
};

}  // namespace

void TQXQualifiedSourceLink::EnumerateValues(int enumId, IUnknown* sink) {
    // The sink is set for the length of this call only. A sink that cannot take strings ends the
    // enumeration before any recordset is asked.
    const ScopedValue enumerating(enum_sink_, Query<IQXTellEnumString>(sink));
    if (enum_sink_) InternalEnumerateValues(enumId);
}

// Called back by the recordset being enumerated. With the qualifier "Orders", its value "ID" goes
// on to the real sink as "Orders.ID". Without a sink the value is dropped.
void TQXQualifiedSourceLink::TellEnumString(IUnknown* sender, int enumId, const std::string& value) {
    if (enum_sink_) enum_sink_->TellEnumString(sender, enumId, QXAppendWithSeparator(qualifier_, ".", value));
}

void TQXQualifiedSourceLink::EnumerateValuesOfIntfSource(TQXRecordsetIntfSource& source, int enumId) {
    // A recordset without a name is skipped, as its values could not be qualified.
    if (const auto named = source.Source<IQXGetName>()) EnumerateQualified(&source, named->GetName(), enumId);
}

void TQXQualifiedSourceLink::EnumerateQualified(const IUnknown* recordset, const std::string& qualifier, int enumId) {
    // The qualifier has to be in place before the recordset starts, because TellEnumString reads
    // it for each value. The link passes itself as the sink to get those calls.
    const ScopedValue qualified(qualifier_, qualifier);
    EnumerateValuesOf(recordset, enumId, this);
}

// Calls one method on each further recordset that has the interface `I` and skips the others. The
// master is not among them, and any results are discarded.
template <class Method, class I, class... Args>
void TQXInterfaceMultiSourceLink::TellFurther(Method I::*method, Args... args) const {
    for (int index = 0; index < GetSourceCount(); ++index) {
        if (const auto recordset = Query<I>(GetSource(index))) ((*recordset).*method)(args...);
    }
}

void TQXInterfaceMultiSourceLink::Destroy() {
    // Emptied while the link, which is the owner of these sources, is still whole. Afterwards
    // AllSources finds only the master.
    sources_.clear();
    inherited::Destroy();
}

std::vector<TGUID> TQXInterfaceMultiSourceLink::NeededSourceIIDs() const {
    std::vector<TGUID> iids = inherited::NeededSourceIIDs();
    // Fields are found by the recordset's name, so a source must be able to tell it. AddSourceObj
    // demands the same list from each further recordset.
    iids.push_back(IQXGetName::IID);
    return iids;
}

void TQXInterfaceMultiSourceLink::AddSourceObj(TObject* recordset) {
    auto source = New<TQXRecordsetIntfSource>(this, NeededSourceIIDs());
    // Done before the source joins the list, so an exception here leaves the list as it was.
    source->SetInterfaceSourceObject(recordset);
    sources_.push_back(std::move(source));
    if (!GetActive()) return;
    constexpr char kRoutine[] = "TQXInterfaceMultiSourceLink.AddSourceObj";
    // In an active link the master and all further recordsets, the new one included, are closed
    // before the link opens again. An inactive link just keeps the new source for its next
    // opening.
    QXSetIntfActive(GetMasterSource(), false, kRoutine);
    for (int index = 0; index < GetSourceCount(); ++index) QXSetIntfActive(GetSource(index), false, kRoutine);
    Open();
}

void TQXInterfaceMultiSourceLink::RemoveSourceObj(TObject* recordset) {
    // Removes every entry for this recordset, so one that was added twice goes completely. An
    // unknown recordset changes nothing.
    std::erase_if(sources_,
                  [recordset](const auto& source) { return source->GetInterfaceSourceObject() == recordset; });
}

Ref<IUnknown> TQXInterfaceMultiSourceLink::GetSource(int index) const {
    // Index 0 is the first further recordset; the master is not counted.
    CheckListIndex(index, sources_.size());
    return sources_[index]->GetInterfaceSource();
}

// The master comes first, and lookup by name, by position and enumeration all rely on that order.
// The pointers are borrowed and hold only until the list of sources changes.
std::vector<TQXRecordsetIntfSource*> TQXInterfaceMultiSourceLink::AllSources() const {
    std::vector<TQXRecordsetIntfSource*> all{&GetInterfaceSource()};
    all.insert(all.end(), sources_.begin(), sources_.end());
    return all;
}

TQXRecordsetIntfSource* TQXInterfaceMultiSourceLink::FindSourceForQualifier(const std::string& qualifier) const {
    for (TQXRecordsetIntfSource* source : AllSources()) {
        // An empty qualifier is refused, or it would match a recordset whose name is empty. If two
        // recordsets share a name, the first one wins.
        if (!qualifier.empty() && HasName(source->GetInterfaceSource(), qualifier)) return source;
    }
    return nullptr;
}

TQXRecordsetIntfSource* TQXInterfaceMultiSourceLink::FindSourceOfField(const std::string& name,
                                                                       std::string& fieldName) const {
    std::string qualifier;
    // A name that does not split into qualifier and field finds no source, not even the master.
    return QXSplitQualifiedName(name, qualifier, fieldName) ? FindSourceForQualifier(qualifier) : nullptr;
}

HRESULT TQXInterfaceMultiSourceLink::GetIntfByName(const std::string& name, const IntfOut& intf) {
    std::string fieldName;
    const TQXRecordsetIntfSource* source = FindSourceOfField(name, fieldName);
    return source ? source->GetIntfByName(fieldName, intf) : E_FAIL;
}

HRESULT TQXInterfaceMultiSourceLink::GetIntfByPosition(int position, const IntfOut& intf) {
    if (position < 0) return E_FAIL;
    for (const TQXRecordsetIntfSource* source : AllSources()) {
        // A negative count is taken as 0, since subtracting it would push the position up.
        const int fieldCount = std::max(QXAskInteger(source->GetInterfaceSource(), ivFieldCount, 0), 0);
        // Positions run on through the sources and are reduced by each one passed. With 3 fields
        // in the master and 5 in the next recordset, position 3 is the master's last field and
        // position 4 becomes position 1 of the next. Position 0 goes to the master unchanged.
        if (position <= fieldCount) return source->GetIntfByPosition(position, intf);
        position -= fieldCount;
    }
    return E_FAIL;
}

void TQXInterfaceMultiSourceLink::AfterValueChange(const std::string& name) {
    std::string fieldName;
    // The source gets the name without its qualifier, just as if its own recordset had reported
    // the change. A name that belongs to no source is ignored.
    if (TQXRecordsetIntfSource* source = FindSourceOfField(name, fieldName)) source->AfterValueChange(fieldName);
}

Ref<IUnknown> TQXInterfaceMultiSourceLink::CaptureState() { return NewRef<TQXMultiLinkStateHolder>(*this); }

void TQXInterfaceMultiSourceLink::RestoreState(IUnknown* state) {
    // A state that did not come from such a link lacks this interface and is ignored.
    if (const auto holder = Query<IRestoreToMultiLink>(state)) holder->RestoreToMultiLink(this);
}

bool TQXInterfaceMultiSourceLink::ExecuteOperation(int operation, IUnknown* parameter) {
    // The further recordsets go first, and what they answer is lost: the caller gets the inherited
    // result alone.
    TellFurther(&IQXExecuteOperation::ExecuteOperation, operation, parameter);
    return inherited::ExecuteOperation(operation, parameter);
}

void TQXInterfaceMultiSourceLink::SetPosition(int value) {
    // Each further recordset gets the same number, so the rows are paired by position and not by a
    // key.
    TellFurther(&IQXGetSetPosition::SetPosition, value);
    inherited::SetPosition(value);
}

void TQXInterfaceMultiSourceLink::MoveToNext() {
    // A recordset without this cursor interface stays on its row while the others move on.
    TellFurther(&IQXUnidirectionalCursor::MoveToNext);
    inherited::MoveToNext();
}

void TQXInterfaceMultiSourceLink::MoveToPrevious() {
    TellFurther(&IQXBidirectionalCursor::MoveToPrevious);
    inherited::MoveToPrevious();
}

void TQXInterfaceMultiSourceLink::MoveToFirst() {
    TellFurther(&IQXCursorFirstLast::MoveToFirst);
    inherited::MoveToFirst();
}

void TQXInterfaceMultiSourceLink::MoveToLast() {
    TellFurther(&IQXCursorFirstLast::MoveToLast);
    inherited::MoveToLast();
}

void TQXInterfaceMultiSourceLink::InternalOpen() {
    // The further recordsets are activated before the inherited opening runs, so they are already
    // there for whatever it sets off.
    for (int index = 0; index < GetSourceCount(); ++index)
        QXSetIntfActive(GetSource(index), true, "TQXInterfaceMultiSourceLink.InternalOpen");
    inherited::InternalOpen();
}

void TQXInterfaceMultiSourceLink::InternalEnumerateValues(int enumId) {
    for (TQXRecordsetIntfSource* source : AllSources()) EnumerateValuesOfIntfSource(*source, enumId);
}

void TQXInterfaceGroupSourceLink::Destroy() {
    column_sets_.clear();
    inherited::Destroy();
}

void TQXInterfaceGroupSourceLink::AddColumnSet(const std::string& name, IUnknown* statement) {
    // Names are unique without regard to case. A second set of the same name is ignored, and its
    // statement is not tied to the master.
    if (FindColumnSet(name)) return;
    // The set becomes a detail of the recordset that is the master at this moment, so the master
    // has to be connected before sets are added.
    if (const auto detail = Query<IQXGetSetReferencedObject>(statement))
        detail->SetReferencedObject(Ord(okiMasterSource), GetInterfaceSource().GetInterfaceSource());
    column_sets_.push_back({name, statement});
}

// The pointer leads into the vector and is void once a set is added or the list is cleared.
const TQXInterfaceGroupSourceLink::TColumnSet* TQXInterfaceGroupSourceLink::FindColumnSet(
    const std::string& name) const {
    const auto found =
        std::ranges::find_if(column_sets_, [&](const TColumnSet& set) { return SameText(set.name, name); });
    return found == column_sets_.end() ? nullptr : &*found;
}

HRESULT TQXInterfaceGroupSourceLink::GetIntfByName(const std::string& name, const IntfOut& intf) {
    // The master's name is tried first and wins over a column set. For "Orders.ID" under the
    // master "Orders" only "ID" is passed on.
    if (HasName(GetInterfaceSource().GetInterfaceSource(), QXFirstWord(name, ".")))
        return inherited::GetIntfByName(QXNThWord(name, 2, "."), intf);
    // All but the last word names the set, so its name may contain dots itself: "A.B.Total" is the
    // column "Total" of the set "A.B".
    const TColumnSet* set = FindColumnSet(QXDeleteLastWord(name, "."));
    // Keeps a reference of its own, because activating the statement may run code that changes the
    // list to which `set` points.
    const Ref<IUnknown> statement = set ? set->statement : Ref<IUnknown>();
    QXSetIntfActive(statement, true, "TColumnSet.GetColIntfByName");
    const auto fields = Query<IQXGetIntfByName>(statement);
    return fields ? fields->GetIntfByName(QXLastWord(name, "."), intf) : E_FAIL;
}

// Columns of a group are reached by name only. A call by position is a programming error and
// yields no result.
HRESULT TQXInterfaceGroupSourceLink::GetIntfByPosition(int, const IntfOut&) { AssertionFailed(); }

bool TQXInterfaceGroupSourceLink::ExecuteOperation(int operation, IUnknown* parameter) {
    const auto tellColumnSets = [&] {
        // Loops over a copy, so that an operation which adds sets cannot invalidate the iteration.
        for (const TColumnSet& set : std::vector(column_sets_))
            QXCheckExecOperation(set.statement, operation, "", "ExecuteOperation", parameter);
    };
    // Once the master's record is deleted, the column sets have followed it to the next one.
    const bool masterLast = operation == Ord(roDelete);
    // An exception from a column set stops a delete before the master has run it. For any other
    // operation the master is already done by then.
    if (masterLast) tellColumnSets();
    const bool result = inherited::ExecuteOperation(operation, parameter);
    if (!masterLast) tellColumnSets();
    return result;
}

void TQXInterfaceGroupSourceLink::InternalEnumerateValues(int enumId) {
    inherited::InternalEnumerateValues(enumId);
    // Column sets add nothing but field names; every other enumeration ends with the inherited
    // values.
    if (enumId != Ord(eidFieldNames)) return;
    for (const TColumnSet& set : std::vector(column_sets_)) {
        QXSetIntfActive(set.statement, true, "TColumnSet.EnumerateValues");
        // The qualifier is the name under which the set was added, not the statement's own, so a
        // listed "Stats.Total" can be handed straight to GetIntfByName.
        EnumerateQualified(set.statement, set.name, enumId);
    }
}

}  // namespace qx
