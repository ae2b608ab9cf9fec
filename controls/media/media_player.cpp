#include "controls/media/media_player.h"

#include "controls/media/media_player_members.h"

namespace qx {
namespace {

constexpr DISPID kEventIds[] = {1505, 3002, 3011, 3012, 3001, 3003, 3010, 3006, 3009, 3008, 3004, 2, 51, -609};

constexpr TControlData kControlData{
    .ClassID = CLSID_MediaPlayer,
    .EventIID = DIID_MediaPlayerEvents,
    .EventDispIDs = kEventIds,
    .LicenseKey = {},
    .Flags = {cfEnabled},
    .Version = 401,
};

int IntArg(std::span<const Variant> args, std::size_t index) {
    return index < args.size() ? args[index].AsInteger() : 0;
}

double DoubleArg(std::span<const Variant> args, std::size_t index) {
    return index < args.size() ? args[index].AsDouble() : 0.0;
}

std::u16string TextArg(std::span<const Variant> args, std::size_t index) {
    return index < args.size() ? args[index].AsWideString() : std::u16string();
}

}  // namespace

const TControlData& TQXCustomWMP::InitControlData() const { return kControlData; }

void TQXCustomWMP::Destroy() {
    control_interface_ = nullptr;
    inherited::Destroy();
}

void TQXCustomWMP::CreateControl() {
    if (control_interface_ || !OleObjdefined()) return;
    control_interface_ = Query<IMediaPlayer2>(GetDefaultDispatch());
    if (!control_interface_) OleCheck(E_NOINTERFACE);
}

IMediaPlayer2* TQXCustomWMP::GetControlInterface() {
    CreateControl();
    return control_interface_;
}

template <class Result, class Call>
Result TQXCustomWMP::CallPlayer(Call call) {
    IMediaPlayer2* player = OleObjdefined() ? GetControlInterface() : nullptr;
    if constexpr (std::is_void_v<Result>) {
        if (player) OleCheck(call(*player));
    } else {
        Result result{};
        if (player) OleCheck(call(*player, result));
        return result;
    }
}

Ref<IDispatch> TQXCustomWMP::Get_ActiveMovie() {
    return CallPlayer<Ref<IDispatch>>([](IMediaPlayer2& p, Ref<IDispatch>& r) { return p.Get_ActiveMovie(r); });
}

Ref<IDispatch> TQXCustomWMP::Get_NSPlay() {
    return CallPlayer<Ref<IDispatch>>([](IMediaPlayer2& p, Ref<IDispatch>& r) { return p.Get_NSPlay(r); });
}

Ref<IDispatch> TQXCustomWMP::Get_DVD() {
    return CallPlayer<Ref<IDispatch>>([](IMediaPlayer2& p, Ref<IDispatch>& r) { return p.Get_DVD(r); });
}

void TQXCustomWMP::Play() {
    CallPlayer([](IMediaPlayer2& p) { return p.Play(); });
}

void TQXCustomWMP::Stop() {
    CallPlayer([](IMediaPlayer2& p) { return p.Stop(); });
}

void TQXCustomWMP::Pause() {
    CallPlayer([](IMediaPlayer2& p) { return p.Pause(); });
}

double TQXCustomWMP::GetMarkerTime(int markerNum) {
    return CallPlayer<double>([&](IMediaPlayer2& p, double& r) { return p.GetMarkerTime(markerNum, r); });
}

std::u16string TQXCustomWMP::GetMarkerName(int markerNum) {
    return CallPlayer<std::u16string>([&](IMediaPlayer2& p, auto& r) { return p.GetMarkerName(markerNum, r); });
}

void TQXCustomWMP::AboutBox() {
    CallPlayer([](IMediaPlayer2& p) { return p.AboutBox(); });
}

bool TQXCustomWMP::GetCodecInstalled(int codecNum) {
    return CallPlayer<bool>([&](IMediaPlayer2& p, bool& r) { return p.GetCodecInstalled(codecNum, r); });
}

std::u16string TQXCustomWMP::GetCodecDescription(int codecNum) {
    return CallPlayer<std::u16string>([&](IMediaPlayer2& p, auto& r) { return p.GetCodecDescription(codecNum, r); });
}

std::u16string TQXCustomWMP::GetCodecURL(int codecNum) {
    return CallPlayer<std::u16string>([&](IMediaPlayer2& p, auto& r) { return p.GetCodecURL(codecNum, r); });
}

std::u16string TQXCustomWMP::GetMoreInfoURL(int moreInfoType) {
    return CallPlayer<std::u16string>([&](IMediaPlayer2& p, auto& r) { return p.GetMoreInfoURL(moreInfoType, r); });
}

std::u16string TQXCustomWMP::GetMediaInfoString(int mediaInfoType) {
    return CallPlayer<std::u16string>(
        [&](IMediaPlayer2& p, auto& r) { return p.GetMediaInfoString(mediaInfoType, r); });
}

void TQXCustomWMP::Cancel() {
    CallPlayer([](IMediaPlayer2& p) { return p.Cancel(); });
}

void TQXCustomWMP::Open(const std::u16string& fileName) {
    CallPlayer([&](IMediaPlayer2& p) { return p.Open(fileName); });
}

bool TQXCustomWMP::IsSoundCardEnabled() {
    return CallPlayer<bool>([](IMediaPlayer2& p, bool& r) { return p.IsSoundCardEnabled(r); });
}

void TQXCustomWMP::Next() {
    CallPlayer([](IMediaPlayer2& p) { return p.Next(); });
}

void TQXCustomWMP::Previous() {
    CallPlayer([](IMediaPlayer2& p) { return p.Previous(); });
}

void TQXCustomWMP::StreamSelect(int streamNum) {
    CallPlayer([&](IMediaPlayer2& p) { return p.StreamSelect(streamNum); });
}

void TQXCustomWMP::FastForward() {
    CallPlayer([](IMediaPlayer2& p) { return p.FastForward(); });
}

void TQXCustomWMP::FastReverse() {
    CallPlayer([](IMediaPlayer2& p) { return p.FastReverse(); });
}

std::u16string TQXCustomWMP::GetStreamName(int streamNum) {
    return CallPlayer<std::u16string>([&](IMediaPlayer2& p, auto& r) { return p.GetStreamName(streamNum, r); });
}

int TQXCustomWMP::GetStreamGroup(int streamNum) {
    return CallPlayer<int>([&](IMediaPlayer2& p, int& r) { return p.GetStreamGroup(streamNum, r); });
}

bool TQXCustomWMP::GetStreamSelected(int streamNum) {
    return CallPlayer<bool>([&](IMediaPlayer2& p, bool& r) { return p.GetStreamSelected(streamNum, r); });
}

std::u16string TQXCustomWMP::GetMediaParameter(int entryNum, const std::u16string& parameterName) {
    return CallPlayer<std::u16string>(
        [&](IMediaPlayer2& p, auto& r) { return p.GetMediaParameter(entryNum, parameterName, r); });
}

std::u16string TQXCustomWMP::GetMediaParameterName(int entryNum, int index) {
    return CallPlayer<std::u16string>(
        [&](IMediaPlayer2& p, auto& r) { return p.GetMediaParameterName(entryNum, index, r); });
}

int TQXCustomWMP::GetCurrentEntry() {
    return CallPlayer<int>([](IMediaPlayer2& p, int& r) { return p.GetCurrentEntry(r); });
}

void TQXCustomWMP::SetCurrentEntry(int entryNumber) {
    CallPlayer([&](IMediaPlayer2& p) { return p.SetCurrentEntry(entryNumber); });
}

void TQXCustomWMP::ShowDialog(int dialogIndex) {
    CallPlayer([&](IMediaPlayer2& p) { return p.ShowDialog(dialogIndex); });
}

TColor TQXCustomWMP::GetColor() const {
    auto& self = const_cast<TQXCustomWMP&>(*this);
    return OleObjdefined() ? self.GetTColorProp(mpdispid::DisplayBackColor) : TControl::GetColor();
}

void TQXCustomWMP::SetColor(TColor value) {
    if (OleObjdefined()) SetTColorProp(mpdispid::DisplayBackColor, value);
}

HRESULT TQXCustomWMP::Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result,
                             EXCEPINFO* exception) {
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    if (member != DISPID_AMBIENT_USERMODE) return inherited::Invoke(member, flags, params, result, exception);
    *result = true;
    return S_OK;
}

void TQXCustomWMP::SetAcceptDroppedFiles(bool value) {
    accept_dropped_files_ = value;
    if (!HandleAllocated() || !GetDefaultDispatch() || IsDesigning() || !OleObjdefined()) return;
    const auto window = Query<IOleWindow>(GetDefaultDispatch());
    THandle handle = 0;
    if (!window || Failed(window->GetWindow(handle))) return;
    if (TWinControl* target = FindControl(handle)) {
        target->DragAcceptFiles(GetVisible() && GetWordBoolProp(DISPID_ENABLED) && accept_dropped_files_);
    }
}

void TQXCustomWMP::CreateWnd() {
    inherited::CreateWnd();
    SetAcceptDroppedFiles(accept_dropped_files_);
}

void TQXCustomWMP::FilesDropped(const std::vector<std::string>& fileNames) {
    QXHandleDroppedFiles(fileNames, *this, OnFilesDropped, TQXDroppedFilesProc(this, &ThisClass::DroppedFilesAction));
}

void TQXCustomWMP::DroppedFilesAction(const TStrings& fileNames) {
    if (fileNames.GetCount() > 0) SetStringProp(mpdispid::FileName, fileNames.Get(0));
}

void TQXCustomWMP::InvokeEvent(int index, std::span<const Variant> args) {
    switch (index) {
        case 0: return OnDVDNotify(*this, IntArg(args, 0), IntArg(args, 1), IntArg(args, 2));
        case 1: return OnEndOfStream(*this, IntArg(args, 0));
        case 2: return OnOpenStateChange(*this, IntArg(args, 0), IntArg(args, 1));
        case 3: return OnPlayStateChange(*this, IntArg(args, 0), IntArg(args, 1));
        case 4: return OnScriptCommand(*this, TextArg(args, 0), TextArg(args, 1));
        case 5: return OnBuffering(*this, IntArg(args, 0) != 0);
        case 6: return OnError(*this);
        case 7: return OnMarkerHit(*this, IntArg(args, 0));
        case 8: return OnWarning(*this, IntArg(args, 0), IntArg(args, 1), TextArg(args, 2));
        case 9: return OnNewStream(*this);
        case 10: return OnDisconnect(*this, IntArg(args, 0));
        case 11: return OnPositionChange(*this, DoubleArg(args, 0), DoubleArg(args, 1));
        case 12: return OnDisplayModeChange(*this);
        case 13: return OnReadyStateChange(*this, IntArg(args, 0));
        default: return;
    }
}

void TQXWinMMPlayer::Publish(Publisher<TQXWinMMPlayer> published) {
    PublishAbout(published);
    PublishMediaPlayerMembers(published);
}

}  // namespace qx
