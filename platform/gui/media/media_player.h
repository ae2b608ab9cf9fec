#pragma once

#include <string>

#include "platform/com/dispatch.h"

// The media player object, registered under its class id when this library loads. It plays through the desktop's
// audio and video, and takes its properties by id through `IDispatch`. It reports its events through the connection
// point of `_MediaPlayerEvents`.

namespace qx {

inline constexpr TGUID CLSID_MediaPlayer = "{22D6F312-B0F6-11D0-94AB-0080C74C7E95}"_guid;
inline constexpr TGUID DIID_MediaPlayerEvents = "{2D3A4C40-E711-11D0-94AB-0080C74C7E95}"_guid;

/// The ids of the properties that the player keeps or acts on. The others keep what is written to them.
namespace mpdispid {
inline constexpr DISPID Volume = 19;
inline constexpr DISPID Balance = 20;
inline constexpr DISPID ShowControls = 23;
inline constexpr DISPID DisplayBackColor = 37;
inline constexpr DISPID AutoStart = 1017;
inline constexpr DISPID AutoRewind = 1018;
inline constexpr DISPID FileName = 1026;
inline constexpr DISPID CurrentPosition = 1027;
inline constexpr DISPID Rate = 1028;
inline constexpr DISPID PlayCount = 1030;
/// Read only: an `MPOpenState`.
inline constexpr DISPID OpenState = 1061;
inline constexpr DISPID SendOpenStateChangeEvents = 1062;
inline constexpr DISPID SendWarningEvents = 1063;
inline constexpr DISPID SendErrorEvents = 1064;
inline constexpr DISPID SendPlayStateChangeEvents = 1069;
inline constexpr DISPID Mute = 1089;
}  // namespace mpdispid

/// The ids of the events.
namespace mpevent {
inline constexpr DISPID PositionChange = 2;
inline constexpr DISPID ScriptCommand = 3001;
inline constexpr DISPID EndOfStream = 3002;
inline constexpr DISPID Buffering = 3003;
inline constexpr DISPID Error = 3010;
inline constexpr DISPID OpenStateChange = 3011;
inline constexpr DISPID PlayStateChange = 3012;
inline constexpr DISPID ReadyStateChange = -609;
inline constexpr DISPID NewStream = 3008;
}  // namespace mpevent

enum MPOpenState { mpClosed, mpLoadingASX, mpLoadingNSC, mpLocating, mpConnecting, mpOpening, mpOpen };
enum MPPlayState { mpStopped, mpPaused, mpPlaying, mpWaiting, mpScanForward, mpScanReverse, mpPlayClosed };
enum MPReadyState {
    mpReadyStateUninitialized = 0,
    mpReadyStateLoading = 1,
    mpReadyStateInteractive = 3,
    mpReadyStateComplete = 4
};

/// The player's methods. Those for DVDs, markers, codecs, streams and playlists answer zero or empty values: media
/// files have none of them here.
struct IMediaPlayer2 : virtual IDispatch {
    static constexpr TGUID IID = "{20D4F5E0-5475-11D2-9774-0000F80855E6}"_guid;

    virtual HRESULT Get_ActiveMovie(Ref<IDispatch>& result) = 0;
    virtual HRESULT Get_NSPlay(Ref<IDispatch>& result) = 0;
    virtual HRESULT Get_DVD(Ref<IDispatch>& result) = 0;
    virtual HRESULT Play() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT GetMarkerTime(int markerNum, double& result) = 0;
    virtual HRESULT GetMarkerName(int markerNum, std::u16string& result) = 0;
    virtual HRESULT AboutBox() = 0;
    virtual HRESULT GetCodecInstalled(int codecNum, bool& result) = 0;
    virtual HRESULT GetCodecDescription(int codecNum, std::u16string& result) = 0;
    virtual HRESULT GetCodecURL(int codecNum, std::u16string& result) = 0;
    virtual HRESULT GetMoreInfoURL(int moreInfoType, std::u16string& result) = 0;
    virtual HRESULT GetMediaInfoString(int mediaInfoType, std::u16string& result) = 0;
    /// Stops opening a file.
    virtual HRESULT Cancel() = 0;
    virtual HRESULT Open(const std::u16string& fileName) = 0;
    virtual HRESULT IsSoundCardEnabled(bool& result) = 0;
    virtual HRESULT Next() = 0;
    virtual HRESULT Previous() = 0;
    virtual HRESULT StreamSelect(int streamNum) = 0;
    virtual HRESULT FastForward() = 0;
    virtual HRESULT FastReverse() = 0;
    virtual HRESULT GetStreamName(int streamNum, std::u16string& result) = 0;
    virtual HRESULT GetStreamGroup(int streamNum, int& result) = 0;
    virtual HRESULT GetStreamSelected(int streamNum, bool& result) = 0;
    virtual HRESULT GetMediaParameter(int entryNum, const std::u16string& parameterName, std::u16string& result) = 0;
    virtual HRESULT GetMediaParameterName(int entryNum, int index, std::u16string& result) = 0;
    virtual HRESULT GetCurrentEntry(int& result) = 0;
    virtual HRESULT SetCurrentEntry(int entryNumber) = 0;
    virtual HRESULT ShowDialog(int dialogIndex) = 0;
};

}  // namespace qx

namespace qx {

/// Registers the player's class again, after `UnregisterComClass`. Loading the library does it once.
void RegisterMediaPlayerClass();

}  // namespace qx
