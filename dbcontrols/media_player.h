#pragma once

#include <string>

#include "controls/media/media_files.h"
#include "controls/media/media_player.h"
#include "dbcontrols/field_data_link.h"

namespace qx {

class TDataSource;

/// Plays the media kept in a BLOB field: a length byte, the file's extension, then its bytes. Each record's media is
/// copied into a temporary file, which the player opens once its first part is there.
class TQXDBWinMMPlayer : public TQXCustomWMP, public IQXDBStateFollower {
    QX_CLASS(TQXDBWinMMPlayer, TQXCustomWMP);

public:
    std::string GetAbout() const override;
    TField* GetField() const { return data_link_->GetField(); }
    const std::string& GetDataField() const { return data_link_->GetFieldName(); }
    void SetDataField(const std::string& value) { data_link_->SetFieldName(value); }
    TDataSource* GetDataSource() const { return data_link_->GetDataSource(); }
    void SetDataSource(TDataSource* value);
    bool GetChangeColorOnDataSetStateChange() const { return change_color_; }
    void SetChangeColorOnDataSetStateChange(bool value) { change_color_ = value; }
    /// The file that the player was given; empty when there is none.
    const std::string& GetTempFileName() const { return temp_file_name_; }

    void SetupForDatasetState(TDataSet* dataset) override;
    void RegisterFileDropping();
    /// Stops the copy and the player, and deletes the temporary file.
    void DeleteTempFile();
    /// Stores a file into the field; nothing for a file that does not exist or has no extension.
    void LoadFromFile(const std::string& fileName);
    /// Stores everything of the stream from its position, behind the header for the extension.
    void LoadFromStream(TStream* stream, const std::string& extension);

    static void Publish(Publisher<TQXDBWinMMPlayer> published);

protected:
    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DroppedFilesAction(const TStrings& fileNames) override;
    virtual void DataChange(TObject& sender);

private:
    Owned<TQXDBFieldDataLink> data_link_;
    Owned<TCreateTmpMMFileThread> copy_thread_;
    Owned<TQXEvent> first_part_;
    std::string temp_file_name_;
    bool change_color_ = true;
};

}  // namespace qx
