#pragma once

#include <string>

#include "controls/base/about_property.h"
#include "controls/helpers/file_dropping.h"
#include "controls/media/ole_control.h"
#include "foundation/interfaces/geometry.h"
#include "platform/gui/media/media_player.h"

namespace qx {

using TWinMMPlayerDVDNotify = Event<void(TObject& sender, int eventCode, int eventParam1, int eventParam2)>;
using TWinMMPlayerEndOfStream = Event<void(TObject& sender, int result)>;
using TWinMMPlayerOpenStateChange = Event<void(TObject& sender, int oldState, int newState)>;
using TWinMMPlayerPlayStateChange = Event<void(TObject& sender, int oldState, int newState)>;
using TWinMMPlayerScriptCommand =
    Event<void(TObject& sender, const std::u16string& scType, const std::u16string& param)>;
using TWinMMPlayerBuffering = Event<void(TObject& sender, bool start)>;
using TWinMMPlayerMarkerHit = Event<void(TObject& sender, int markerNum)>;
using TWinMMPlayerWarning = Event<void(TObject& sender, int warningType, int param, const std::u16string& description)>;
using TWinMMPlayerDisconnect = Event<void(TObject& sender, int result)>;
using TWinMMPlayerPositionChange = Event<void(TObject& sender, double oldPosition, double newPosition)>;
using TWinMMPlayerReadyStateChange = Event<void(TObject& sender, TOleEnum readyState)>;

/// The media player in a window. Without the player, every method does nothing and answers zero values.
class TQXCustomWMP : public Implements<TQXOleControl, IQXGetColor, IQXGetSetColor> {
    QX_CLASS(TQXCustomWMP, TQXOleControl);

public:
    virtual std::string GetAbout() const = 0;

    /// The player's background colour; without the player, the control's, which it keeps.
    TColor GetColor() const override;
    void SetColor(TColor value) override;

    bool GetAcceptDroppedFiles() const { return accept_dropped_files_; }
    /// Takes effect on the player's window while the control is visible and the player is enabled.
    void SetAcceptDroppedFiles(bool value);

    /// The user mode is always on, in a designer too, so that the player behaves as it does at run time.
    HRESULT Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) override;

    // The player's methods; a failing one throws EOleSysError.
    Ref<IDispatch> Get_ActiveMovie();
    Ref<IDispatch> Get_NSPlay();
    Ref<IDispatch> Get_DVD();
    void Play();
    void Stop();
    void Pause();
    double GetMarkerTime(int markerNum);
    std::u16string GetMarkerName(int markerNum);
    void AboutBox();
    bool GetCodecInstalled(int codecNum);
    std::u16string GetCodecDescription(int codecNum);
    std::u16string GetCodecURL(int codecNum);
    std::u16string GetMoreInfoURL(int moreInfoType);
    std::u16string GetMediaInfoString(int mediaInfoType);
    void Cancel();
    void Open(const std::u16string& fileName);
    bool IsSoundCardEnabled();
    void Next();
    void Previous();
    void StreamSelect(int streamNum);
    void FastForward();
    void FastReverse();
    std::u16string GetStreamName(int streamNum);
    int GetStreamGroup(int streamNum);
    bool GetStreamSelected(int streamNum);
    std::u16string GetMediaParameter(int entryNum, const std::u16string& parameterName);
    std::u16string GetMediaParameterName(int entryNum, int index);
    int GetCurrentEntry();
    void SetCurrentEntry(int entryNumber);
    void ShowDialog(int dialogIndex);

    TQXFilesDroppedEvent OnFilesDropped;
    TWinMMPlayerDVDNotify OnDVDNotify;
    TWinMMPlayerEndOfStream OnEndOfStream;
    TWinMMPlayerOpenStateChange OnOpenStateChange;
    TWinMMPlayerPlayStateChange OnPlayStateChange;
    TWinMMPlayerScriptCommand OnScriptCommand;
    TWinMMPlayerBuffering OnBuffering;
    TNotifyEvent OnError;
    TWinMMPlayerMarkerHit OnMarkerHit;
    TWinMMPlayerWarning OnWarning;
    TNotifyEvent OnNewStream;
    TWinMMPlayerDisconnect OnDisconnect;
    TWinMMPlayerPositionChange OnPositionChange;
    TNotifyEvent OnDisplayModeChange;
    TWinMMPlayerReadyStateChange OnReadyStateChange;

protected:
    void Destroy() override;
    const TControlData& InitControlData() const override;
    void CreateWnd() override;
    void InvokeEvent(int index, std::span<const Variant> args) override;
    void FilesDropped(const std::vector<std::string>& fileNames) override;
    /// Opens the first of the files.
    virtual void DroppedFilesAction(const TStrings& fileNames);
    /// Asks the object for the player's interface. Throws EOleSysError when it has none.
    void CreateControl();
    /// The player, asked for on first use; null without the object.
    IMediaPlayer2* GetControlInterface();

private:
    template <class Result = void, class Call>
    Result CallPlayer(Call call);

    Ref<IMediaPlayer2> control_interface_;
    bool accept_dropped_files_ = false;
};

/// The media player, with all of its properties published.
class TQXWinMMPlayer : public TQXCustomWMP {
    QX_CLASS(TQXWinMMPlayer, TQXCustomWMP);

public:
    std::string GetAbout() const override { return QXBaseAboutCaption(); }

    std::string GetFileName() { return GetStringProp(mpdispid::FileName); }
    void SetFileName(const std::string& value) { SetStringProp(mpdispid::FileName, value); }
    int GetVolume() { return GetIntegerProp(mpdispid::Volume); }
    void SetVolume(int value) { SetIntegerProp(mpdispid::Volume, value); }
    double GetCurrentPosition() { return GetDoubleProp(mpdispid::CurrentPosition); }
    void SetCurrentPosition(double value) { SetDoubleProp(mpdispid::CurrentPosition, value); }
    bool GetAutoStart() { return GetWordBoolProp(mpdispid::AutoStart); }
    void SetAutoStart(bool value) { SetWordBoolProp(mpdispid::AutoStart, value); }

    static void Publish(Publisher<TQXWinMMPlayer> published);
};

}  // namespace qx
