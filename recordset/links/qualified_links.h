#pragma once

// Links that show the fields of several recordsets as "Recordset.Field".

#include <vector>

#include "recordset/links/source_link.h"

namespace qx {

/// Puts the name of the recordset before every value that it enumerates.
class TQXQualifiedSourceLink : public Implements<TQXInterfaceSourceLink, IQXTellEnumString> {
    QX_CLASS(TQXQualifiedSourceLink, TQXInterfaceSourceLink);

public:
    void EnumerateValues(int enumId, IUnknown* sink) override;
    void TellEnumString(IUnknown* sender, int enumId, const std::string& value) override;

protected:
    virtual void InternalEnumerateValues(int enumId) { EnumerateValuesOfIntfSource(GetInterfaceSource(), enumId); }
    /// Skips a recordset without `IQXGetName`.
    virtual void EnumerateValuesOfIntfSource(TQXRecordsetIntfSource& source, int enumId);
    void EnumerateQualified(const IUnknown* recordset, const std::string& qualifier, int enumId);

private:
    std::string qualifier_;
    Ref<IQXTellEnumString> enum_sink_;  // During an enumeration.
};

/// The recordsets of a multi link beside its master, counted from 0.
struct IMultiLinkSources : virtual IUnknown {
    static constexpr TGUID IID = "{DD609D1E-0C45-4074-9969-30F5DAFB63E8}"_guid;
    virtual int GetSourceCount() const = 0;
    virtual Ref<IUnknown> GetSource(int index) const = 0;
};

/// The captured state of a multi link.
struct IRestoreToMultiLink : virtual IUnknown {
    static constexpr TGUID IID = "{20A7356F-545B-4D32-9E4B-61D1875F477F}"_guid;
    virtual void RestoreToMultiLink(IMultiLinkSources* sources) = 0;
};

/// Moves and edits further recordsets in step with its own, the master. The master goes last, and only its
/// notifications reach the clients. The further recordsets are added in code, and must have names.
class TQXInterfaceMultiSourceLink : public Implements<TQXQualifiedSourceLink, IMultiLinkSources> {
    QX_CLASS(TQXInterfaceMultiSourceLink, TQXQualifiedSourceLink);

public:
    /// An active link closes and reopens all its recordsets, so that they start together.
    void AddSourceObj(TObject* recordset);
    void RemoveSourceObj(TObject* recordset);
    Ref<IUnknown> GetMasterSource() const { return GetInterfaceSource().GetInterfaceSource(); }
    int GetSourceCount() const override { return static_cast<int>(sources_.size()); }
    Ref<IUnknown> GetSource(int index) const override;
    /// The source whose recordset has this name; null when there is none.
    TQXRecordsetIntfSource* FindSourceForQualifier(const std::string& qualifier) const;

    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;
    /// Positions run from 1 through the master's fields, then through those of each further recordset; 0 is the
    /// master's.
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override;
    void AfterValueChange(const std::string& name) override;
    Ref<IUnknown> CaptureState() override;
    void RestoreState(IUnknown* state) override;

    /// Answers what the master answers.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;
    void SetPosition(int value) override;
    void MoveToNext() override;
    void MoveToPrevious() override;
    void MoveToFirst() override;
    void MoveToLast() override;

protected:
    void Destroy() override;
    std::vector<TGUID> NeededSourceIIDs() const override;
    void InternalOpen() override;
    void InternalEnumerateValues(int enumId) override;

private:
    /// The master's, then the others.
    std::vector<TQXRecordsetIntfSource*> AllSources() const;
    /// Null unless the name has two parts and the first is a recordset's; `fieldName` receives the second.
    TQXRecordsetIntfSource* FindSourceOfField(const std::string& name, std::string& fieldName) const;
    template <class Method, class I, class... Args>
    void TellFurther(Method I::*method, Args... args) const;

    std::vector<Owned<TQXRecordsetIntfSource>> sources_;
};

/// Adds named column sets to its recordset: statements of which that is the master. They open when first used.
class TQXInterfaceGroupSourceLink : public TQXQualifiedSourceLink {
    QX_CLASS(TQXInterfaceGroupSourceLink, TQXQualifiedSourceLink);

public:
    /// Does nothing when there is a column set of that name.
    void AddColumnSet(const std::string& name, IUnknown* statement);

    HRESULT GetIntfByName(const std::string& name, const IntfOut& intf) override;
    /// Fails an assertion: the fields of a group have no positions.
    HRESULT GetIntfByPosition(int position, const IntfOut& intf) override;
    /// The master goes first, but for `roDelete`. Answers what the master answers.
    bool ExecuteOperation(int operation, IUnknown* parameter) override;

protected:
    void Destroy() override;
    void InternalEnumerateValues(int enumId) override;

private:
    struct TColumnSet {
        std::string name;
        Ref<IUnknown> statement;
    };

    const TColumnSet* FindColumnSet(const std::string& name) const;

    std::vector<TColumnSet> column_sets_;
};

}  // namespace qx
