#pragma once

// The data-aware memo, rich edit and image in a frame, coloured by their data set's state, that load a dropped file
// into their field.

#include "controls/base/frames.h"
#include "controls/helpers/file_dropping.h"
#include "dbcontrols/field_data_link.h"
#include "platform/data/controls/db_image.h"
#include "platform/data/controls/db_memo.h"
#include "platform/data/data_source.h"

namespace qx {

/// What the framed data-aware controls share.
template <class Base>
class FramedDataControl : public WithSunkenFrame<Base>, public IQXDBStateFollower {
    using Framed = WithSunkenFrame<Base>;

public:
    std::string GetAbout() const;
    bool GetChangeColorOnDataSetStateChange() const { return change_color_; }
    void SetChangeColorOnDataSetStateChange(bool value) { change_color_ = value; }
    void SetupForDatasetState(TDataSet* dataset) override;
    /// Accepts dropped files exactly while the field can be changed.
    void RegisterFileDropping();
    /// Loads the first file into the field, after putting a browsing data set into edit mode.
    virtual void DroppedFilesAction(const TStrings& fileNames);

    TQXFilesDroppedEvent OnFilesDropped;

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    Owned<TFieldDataLink> CreateDataLink() override { return New<TQXDBFieldDataLink>(); }
    void FilesDropped(const std::vector<std::string>& fileNames) override;
    /// Loads a file into the control, and the field from the control.
    virtual void LoadDroppedFile(const std::string& fileName) = 0;

private:
    bool change_color_ = true;
};

class TQXDBMemo : public FramedDataControl<TDBMemo> {
    QX_CLASS(TQXDBMemo, TDBMemo);

public:
    static void Publish(Publisher<TQXDBMemo> published);

protected:
    void LoadDroppedFile(const std::string& fileName) override;
};

class TQXDBRichEdit : public FramedDataControl<TDBRichEdit> {
    QX_CLASS(TQXDBRichEdit, TDBRichEdit);

public:
    static void Publish(Publisher<TQXDBRichEdit> published);

protected:
    void LoadDroppedFile(const std::string& fileName) override;
};

class TQXDBImage : public FramedDataControl<TDBImage> {
    QX_CLASS(TQXDBImage, TDBImage);

public:
    /// Also takes a metafile from the clipboard.
    void PasteFromClipboard() override;

    static void Publish(Publisher<TQXDBImage> published);

protected:
    /// Throws EInvalidGraphic for a file that is no picture the field can keep; picture and field stay as they were.
    void LoadDroppedFile(const std::string& fileName) override;
    void KeyDown(Word& key, TShiftState shift) override;
};

extern template class FramedDataControl<TDBMemo>;
extern template class FramedDataControl<TDBImage>;
extern template class FramedDataControl<TDBRichEdit>;

}  // namespace qx
