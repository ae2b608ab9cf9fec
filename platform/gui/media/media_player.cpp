/*
 * A COM object that plays media files with `QMediaPlayer` and shows them in a widget with buttons
 * and a slider. Properties arrive by id through `Invoke`, and events leave through `Fire` to the
 * connected sinks. Opening takes several steps: `OpenFile` starts a timer, `WaitForFile` hands the
 * file to Qt once its size is steady, and `StatusChanged` reports it open and may start it. The
 * widget may come later than the player or be made again, so the state lives in the object and
 * `ApplyLook` carries it over. Signals from Qt that run the object's own logic pass through
 * `Dispatch`, so that no exception travels into Qt.
 */
#include "platform/gui/media/media_player.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/com/class_table.h"
#include "platform/com/connection_point.h"
#include "platform/com/ole_object.h"
#include "platform/gui/activex/ole_control.h"
#include "platform/gui/internal/ole_widget.h"
#include "platform/gui/internal/peer.h"

namespace qx {
namespace {

using namespace mpdispid;

MPPlayState PlayStateOf(QMediaPlayer::PlaybackState state) {
    switch (state) {
        case QMediaPlayer::PlayingState: return mpPlaying;
        case QMediaPlayer::PausedState: return mpPaused;
        default: return mpStopped;
    }
}

/// Shows the frames of a video. Qt's own video widget is a window of its own, which would take dropped files and
/// mouse clicks from the control.
class VideoView : public QWidget {
public:
    // Keeps each frame as an image, so that the view can be painted again at any time, also while
    // the media is paused and no new frame comes.
    explicit VideoView(QWidget* parent) : QWidget(parent) {
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            image_ = frame.toImage();
            update();
        });
    }

    QVideoSink* Sink() { return &sink_; }
    void SetBackground(const QColor& color) {
        background_ = color;
        update();
    }

protected:
    // The frame is scaled to fit, keeping its proportions, and centred on the background. In a
    // view of 400 by 300 a frame of 1920 by 1080 becomes 400 by 225, with its top at 37. Before
    // the first frame there is just the background.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), background_);
        if (image_.isNull()) return;
        const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), image_);
    }

private:
    QVideoSink sink_;
    QImage image_;
    QColor background_ = Qt::black;
};

/// How much faster than normal the player scans, either way.
constexpr double kScanRate = 5.0;
/// A backward scan jumps back this often, by the time that a forward one would cover meanwhile.
constexpr int kReverseStepMs = 100;

// The direction of a scan. Qt has no such state, so it is kept here and overrides Qt's own in
// `NotePlayState`.
enum class Scan { None, Forward, Reverse };

// Hundredths of a decibel, from -10000 (silent) to 0 (full).
float LinearVolume(int volume) { return volume <= -10000 ? 0.0F : std::pow(10.0F, std::min(volume, 0) / 2000.0F); }

/// Plays one file at a time through Qt Multimedia. A file that is still being written is opened once it has stopped
/// growing; should it have grown further when its end is reached, it is opened again and plays on from there.
class MediaPlayer : public Implements<TObject, IDispatch, IMediaPlayer2, IOleObject, IOleWindow,
                                      IConnectionPointContainer, IConnectionPoint, IOleInPlaceWidget> {
    QX_CLASS(MediaPlayer, TObject);

public:
    // IDispatch: the properties, by id.
    HRESULT GetIDsOfNames(std::span<const std::u16string_view>, std::span<DISPID> ids) override {
        // Names are not resolved; a caller has to know the ids.
        std::ranges::fill(ids, DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) override;

    // IMediaPlayer2
    HRESULT Get_ActiveMovie(Ref<IDispatch>& result) override { return None(result); }
    HRESULT Get_NSPlay(Ref<IDispatch>& result) override { return None(result); }
    HRESULT Get_DVD(Ref<IDispatch>& result) override { return None(result); }
    HRESULT Play() override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT GetMarkerTime(int, double& result) override { return None(result); }
    HRESULT GetMarkerName(int, std::u16string& result) override { return None(result); }
    HRESULT AboutBox() override { return S_OK; }
    HRESULT GetCodecInstalled(int, bool& result) override { return None(result); }
    HRESULT GetCodecDescription(int, std::u16string& result) override { return None(result); }
    HRESULT GetCodecURL(int, std::u16string& result) override { return None(result); }
    HRESULT GetMoreInfoURL(int, std::u16string& result) override { return None(result); }
    HRESULT GetMediaInfoString(int, std::u16string& result) override { return None(result); }
    HRESULT Cancel() override;
    HRESULT Open(const std::u16string& fileName) override;
    HRESULT IsSoundCardEnabled(bool& result) override {
        result = true;
        return S_OK;
    }
    HRESULT Next() override { return S_OK; }
    HRESULT Previous() override { return S_OK; }
    HRESULT StreamSelect(int) override { return S_OK; }
    HRESULT FastForward() override;
    HRESULT FastReverse() override;
    HRESULT GetStreamName(int, std::u16string& result) override { return None(result); }
    HRESULT GetStreamGroup(int, int& result) override { return None(result); }
    HRESULT GetStreamSelected(int, bool& result) override { return None(result); }
    HRESULT GetMediaParameter(int, const std::u16string&, std::u16string& result) override { return None(result); }
    HRESULT GetMediaParameterName(int, int, std::u16string& result) override { return None(result); }
    HRESULT GetCurrentEntry(int& result) override { return None(result); }
    HRESULT SetCurrentEntry(int) override { return S_OK; }
    HRESULT ShowDialog(int) override { return S_OK; }

    // IOleObject, IOleWindow
    HRESULT SetClientSite(IUnknown* site) override {
        site_ = site;
        return S_OK;
    }
    HRESULT GetWindow(THandle& window) override;

    // IConnectionPointContainer, IConnectionPoint: the one point is that of the events.
    HRESULT EnumConnectionPoints(Ref<IEnumConnectionPoints>&) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) override;
    HRESULT GetConnectionInterface(TGUID& iid) override {
        iid = DIID_MediaPlayerEvents;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(Ref<IConnectionPointContainer>& container) override {
        container = this;
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, int& cookie) override;
    HRESULT Unadvise(int cookie) override;
    HRESULT EnumConnections(Ref<IEnumConnections>&) override { return E_NOTIMPL; }

    QWidget* CreateInPlaceWidget(QWidget* parent) override;

protected:
    void Create();
    void Destroy() override;

private:
    // The answer for what this player does not offer: success with an empty value, so that a
    // caller who asks is not stopped by an error.
    template <class Value>
    static HRESULT None(Value& result) {
        result = Value{};
        return S_OK;
    }

    Variant GetValue(DISPID id) const;
    void PutValue(DISPID id, const Variant& value);
    // For switches that `Create` gives a default, as it does for each one asked for here.
    bool Flag(DISPID id) const { return GetValue(id).AsBoolean(); }
    void Fire(DISPID event, std::vector<Variant> args);
    void SetOpenState(MPOpenState state);
    void OpenFile(const std::string& fileName);
    void WaitForFile();
    void StatusChanged(QMediaPlayer::MediaStatus status);
    void NotePlayState();
    void EndScan();
    void StepBack();
    void EndReached();
    void Resume();
    void ApplyLook();

    // Also the context of the connections made below: deleting the player cuts them, and no lambda
    // runs with a dead `this`.
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QTimer> file_watch_;
    std::unique_ptr<QTimer> reverse_steps_;
    // The widgets belong to their Qt parent and may go before this object; these pointers then
    // become null.
    QPointer<QWidget> widget_;
    QPointer<VideoView> video_;
    QPointer<QWidget> bar_;
    // The properties that are plain values. File name, position and open state are not among them,
    // as `GetValue` and `PutValue` treat them apart.
    std::map<DISPID, Variant> values_;
    std::vector<std::pair<int, Ref<IDispatch>>> sinks_;
    Ref<IUnknown> site_;
    std::string file_name_;
    // The size at the last look, -1 before the first one, which no file can match.
    qint64 watched_size_ = -1;
    // The size when the file was handed to Qt. A larger one at the end of the media means that
    // there is more to play.
    qint64 opened_size_ = 0;
    // Set while a grown file is being opened again: where to go on, in milliseconds.
    std::optional<qint64> resume_at_;
    MPOpenState open_state_ = mpClosed;
    // The state last noted, against which `NotePlayState` finds out whether there is a change to
    // report.
    MPPlayState play_state_ = mpStopped;
    Scan scan_ = Scan::None;
    // How often the media is still to be played to its end, the current time included.
    int plays_left_ = 0;
    int next_cookie_ = 1;
};

void MediaPlayer::Create() {
    // Comes first, since the Qt objects made below need a GUI application.
    RequireGui();
    SetRefLifeTime(true);
    // Filled in before any signal is connected, because the handlers read their switches from
    // here.
    values_ = {
        {AutoStart, true},
        {AutoRewind, true},
        {ShowControls, true},
        {Rate, 1.0},
        {PlayCount, 1},
        {Volume, 0},
        {Balance, 0},
        {DISPID_ENABLED, true},
        {DisplayBackColor, 0},
        {SendOpenStateChangeEvents, true},
        {SendErrorEvents, true},
        {SendWarningEvents, true},
        {SendPlayStateChangeEvents, true},
    };
    player_ = std::make_unique<QMediaPlayer>();
    audio_ = std::make_unique<QAudioOutput>();
    player_->setAudioOutput(audio_.get());
    file_watch_ = std::make_unique<QTimer>();
    // The first look is taken at once by `OpenFile`, so a finished file is opened at the first
    // tick, after about 60 milliseconds.
    file_watch_->setInterval(60);
    QObject::connect(file_watch_.get(), &QTimer::timeout, player_.get(), [this] { Dispatch([&] { WaitForFile(); }); });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus status) { Dispatch([&] { StatusChanged(status); }); });
    reverse_steps_ = std::make_unique<QTimer>();
    reverse_steps_->setInterval(kReverseStepMs);
    QObject::connect(reverse_steps_.get(), &QTimer::timeout, player_.get(), [this] { Dispatch([&] { StepBack(); }); });
    QObject::connect(player_.get(), &QMediaPlayer::seekableChanged, player_.get(), [this](bool seekable) {
        Dispatch([&] {
            // The second half of `Resume`: a reopened file that was not seekable when it had
            // loaded goes on from here. While it is still loading, `StatusChanged` is left to take
            // the first step.
            if (seekable && resume_at_ && player_->mediaStatus() != QMediaPlayer::LoadingMedia) Resume();
        });
    });
    // Catches changes that Qt makes by itself, such as stopping at the end. Changes made by the
    // methods below are noted there as well; `NotePlayState` drops the repetition.
    QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, player_.get(),
                     [this] { Dispatch([&] { NotePlayState(); }); });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(), [this] {
        Dispatch([&] {
            if (Flag(SendErrorEvents)) Fire(mpevent::Error, {});
        });
    });
}

// The order matters. Without sinks, nothing that happens during the teardown is reported; then no
// timer can call in any more. The player lets go of the video sink, which belongs to the widget,
// and goes before the audio output that it points to.
void MediaPlayer::Destroy() {
    sinks_.clear();
    file_watch_.reset();
    reverse_steps_.reset();
    if (player_) player_->setVideoOutput(nullptr);
    player_.reset();
    audio_.reset();
    inherited::Destroy();
}

// Serves properties alone: flags that ask for neither putting nor getting are answered with
// "member not found". An `Exception` must not cross the COM boundary, so it becomes an error code
// with its message in `exception`.
HRESULT MediaPlayer::Invoke(DISPID member, int flags, const DISPPARAMS& params, Variant* result, EXCEPINFO* exception) {
    try {
        if (flags & DISPATCH_PROPERTYPUT) {
            if (params.Args.empty()) return DISP_E_PARAMNOTFOUND;
            PutValue(member, params.Args.front());
            return S_OK;
        }
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (result) *result = GetValue(member);
        return S_OK;
    } catch (const Exception& error) {
        if (exception) *exception = {"MediaPlayer", error.Message};
        return DISP_E_EXCEPTION;
    }
}

Variant MediaPlayer::GetValue(DISPID id) const {
    switch (id) {
        case FileName: return Variant::OleStr(file_name_);
        // Qt counts in milliseconds, the property in seconds: 1500 is 1.5.
        case CurrentPosition: return static_cast<double>(player_->position()) / 1000.0;
        case OpenState: return static_cast<int>(open_state_);
        default: break;
    }
    const auto found = values_.find(id);
    // An id that has no value yet gives an empty variant, not an error.
    return found == values_.end() ? Variant() : found->second;
}

void MediaPlayer::PutValue(DISPID id, const Variant& value) {
    switch (id) {
        case FileName: return OpenFile(value.AsString());
        case OpenState: throw EInvalidOperation("The open state cannot be set");
        case CurrentPosition: {
            const double old = static_cast<double>(player_->position()) / 1000.0;
            player_->setPosition(static_cast<qint64>(std::llround(value.AsDouble() * 1000.0)));
            // Reports the position asked for, which need not be the exact one that the media goes
            // to.
            return Fire(mpevent::PositionChange, {old, value.AsDouble()});
        }
        default: break;
    }
    // Stored before it is applied, since `ApplyLook` reads its values from here.
    values_[id] = value;
    switch (id) {
        // The property is logarithmic and Qt's volume linear: -2000, which is 20 decibels down,
        // gives 0.1. From -10000 down it is silent, and values above 0 count as full.
        case Volume: return audio_->setVolume(LinearVolume(value.AsInteger()));
        case Mute: return audio_->setMuted(value.AsBoolean());
        case Rate:
            // During a scan the scan's own rate stays in force; `EndScan` brings in the value just
            // stored.
            if (scan_ == Scan::None) player_->setPlaybackRate(value.AsDouble());
            return;
        case ShowControls:
        case DisplayBackColor:
        case DISPID_ENABLED: return ApplyLook();
        default: return;
    }
}

void MediaPlayer::Fire(DISPID event, std::vector<Variant> args) {
    // Automation passes arguments last first. Callers give them in natural order, so `{old, new}`
    // goes out as `{new, old}`.
    std::ranges::reverse(args);
    const DISPPARAMS params{args, {}};
    // The copy also holds a reference to each sink until all have been called.
    const auto sinks = sinks_;  // A handler may disconnect.
    for (const auto& [cookie, sink] : sinks) sink->Invoke(event, DISPATCH_METHOD, params, nullptr, nullptr);
}

void MediaPlayer::SetOpenState(MPOpenState state) {
    // The new state is stored before the event goes out, so a handler that asks for it gets the
    // new one.
    const MPOpenState old = std::exchange(open_state_, state);
    if (old != state && Flag(SendOpenStateChangeEvents)) Fire(mpevent::OpenStateChange, {Ord(old), Ord(state)});
}

HRESULT MediaPlayer::Open(const std::u16string& fileName) {
    OpenFile(Variant(fileName).AsString());
    return S_OK;
}

// Lets go of the former file completely before the new name counts. An empty name does no more
// than that. Returning does not mean that the file is open, as loading goes on through the timer
// and Qt's signals.
void MediaPlayer::OpenFile(const std::string& fileName) {
    EndScan();
    file_watch_->stop();
    player_->stop();
    player_->setSource({});
    file_name_ = fileName;
    // Otherwise the new file would start where the former one was to go on.
    resume_at_.reset();
    if (fileName.empty()) return SetOpenState(mpClosed);
    SetOpenState(mpOpening);
    Fire(mpevent::ReadyStateChange, {Ord(mpReadyStateLoading)});
    watched_size_ = -1;
    file_watch_->start();
    // The first look is taken right away, so that a missing file is reported without waiting for
    // the timer.
    WaitForFile();
}

// The file is taken once two looks in a row find it of the same size.
void MediaPlayer::WaitForFile() {
    const QFileInfo file(ToQt(file_name_));
    if (!file.exists()) {
        // Also reached when the file disappears while it is being watched.
        file_watch_->stop();
        SetOpenState(mpClosed);
        if (Flag(SendErrorEvents)) Fire(mpevent::Error, {});
        return;
    }
    // The exchange stores the new size and compares the former one. With looks that find 5000,
    // 8000 and 8000 bytes, the third one goes on. An empty file is taken for one not yet written
    // and is waited for.
    if (std::exchange(watched_size_, file.size()) != file.size() || file.size() == 0) return;
    file_watch_->stop();
    // A count of 0 or less plays once.
    plays_left_ = std::max(GetValue(PlayCount).AsInteger(), 1);
    opened_size_ = file.size();
    // Loading goes on in the background; the outcome arrives in `StatusChanged`.
    player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
}

// Stops an opening in either phase, whether the file is still watched or Qt is already loading it.
// A file that is open is left alone.
HRESULT MediaPlayer::Cancel() {
    if (open_state_ == mpOpening) {
        file_watch_->stop();
        player_->setSource({});
        SetOpenState(mpClosed);
    }
    return S_OK;
}

HRESULT MediaPlayer::Play() {
    if (open_state_ != mpOpen) return S_OK;
    EndScan();
    // When all plays are used up, this grants one more.
    plays_left_ = std::max(plays_left_, 1);
    player_->play();
    // Needed besides Qt's signal: going from a forward scan to normal play changes nothing for Qt,
    // which was playing all along, but does change the state reported here.
    NotePlayState();
    return S_OK;
}

HRESULT MediaPlayer::Stop() {
    EndScan();
    // Stopping returns to the start. Without `AutoRewind` the position is to be kept, so the media
    // is paused, and that is also the state reported.
    Flag(AutoRewind) ? player_->stop() : player_->pause();
    NotePlayState();
    return S_OK;
}

HRESULT MediaPlayer::Pause() {
    EndScan();
    player_->pause();
    NotePlayState();
    return S_OK;
}

// Forward, the media plays faster; its sound goes with it.
HRESULT MediaPlayer::FastForward() {
    if (open_state_ != mpOpen) return S_OK;
    // Coming straight from a backward scan, the timer would go on pulling the position back.
    reverse_steps_->stop();
    scan_ = Scan::Forward;
    player_->setPlaybackRate(kScanRate);
    player_->play();
    NotePlayState();
    return S_OK;
}

// Backward, the media stands still and jumps back step by step, showing a frame at each, until its start.
HRESULT MediaPlayer::FastReverse() {
    if (open_state_ != mpOpen) return S_OK;
    scan_ = Scan::Reverse;
    // Takes back the faster rate of a forward scan that may be under way.
    player_->setPlaybackRate(GetValue(Rate).AsDouble());
    player_->pause();
    reverse_steps_->start();
    NotePlayState();
    return S_OK;
}

void MediaPlayer::StepBack() {
    // Each step covers 100 ms times 5, which is 500 ms. From 1200 it goes to 700 and 200; the next
    // one would be -300, so the scan ends and the media stops at its start.
    const auto position = player_->position() - static_cast<qint64>(kReverseStepMs * kScanRate);
    if (position > 0) return player_->setPosition(position);
    // Ended before the state is noted, which would otherwise still be that of the backward scan.
    EndScan();
    player_->stop();
    NotePlayState();
}

// Brings back the normal rate. Does nothing when no scan is under way, so it can be called ahead
// of any change of playing.
void MediaPlayer::EndScan() {
    if (std::exchange(scan_, Scan::None) == Scan::None) return;
    reverse_steps_->stop();
    player_->setPlaybackRate(GetValue(Rate).AsDouble());
}

void MediaPlayer::StatusChanged(QMediaPlayer::MediaStatus status) {
    switch (status) {
        case QMediaPlayer::LoadedMedia:
            // A file opened again because it has grown is the same stream to the outside: no
            // events, and no start from the beginning.
            if (resume_at_) return Resume();
            // Qt may report loaded media more than once. Without this test each report would
            // announce a new stream and could start it.
            if (open_state_ == mpOpen) return;
            SetOpenState(mpOpen);
            Fire(mpevent::NewStream, {});
            Fire(mpevent::ReadyStateChange, {Ord(mpReadyStateComplete)});
            if (Flag(AutoStart)) player_->play();
            return;
        case QMediaPlayer::EndOfMedia: return EndReached();
        case QMediaPlayer::InvalidMedia: return SetOpenState(mpClosed);
        default: return;
    }
}

// A file opened again takes a position only once it is known to be seekable, which may come after it has loaded.
// Until then it waits, paused, so that what was played already is not played again.
void MediaPlayer::Resume() {
    // Returns with `resume_at_` still set; the handler of `seekableChanged` calls again when the
    // time has come.
    if (!player_->isSeekable()) return player_->pause();
    // Cleared as it is used, so that a later signal does not jump back to the same place.
    player_->setPosition(*std::exchange(resume_at_, std::nullopt));
    player_->play();
}

// Decides between three ways to go on: read what was added to the file, play it once more, or
// finish. Ending the scan first lets a further play run at the normal rate.
void MediaPlayer::EndReached() {
    EndScan();
    if (const QFileInfo file(ToQt(file_name_)); file.size() > opened_size_) {
        opened_size_ = file.size();
        // Read before the source is cleared, which would lose the position.
        resume_at_ = player_->position();
        // Qt ignores a source equal to the current one, so the file is opened anew only after the
        // source has been cleared.
        player_->setSource({});
        player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
        return;
    }
    // With a `PlayCount` of 3 the count goes to 2 and 1, each starting another play, and then to
    // 0, which ends the stream.
    if (--plays_left_ > 0) {
        player_->setPosition(0);
        player_->play();
        return;
    }
    if (Flag(AutoRewind)) player_->setPosition(0);
    Fire(mpevent::EndOfStream, {0});
}

void MediaPlayer::NotePlayState() {
    MPPlayState state = PlayStateOf(player_->playbackState());
    // During a backward scan Qt's state is paused, so the scan takes precedence. A forward scan
    // counts just while the media is really playing.
    if (scan_ == Scan::Reverse) state = mpScanReverse;
    if (scan_ == Scan::Forward && state == mpPlaying) state = mpScanForward;
    const MPPlayState old = std::exchange(play_state_, state);
    if (old != state && Flag(SendPlayStateChangeEvents)) Fire(mpevent::PlayStateChange, {Ord(old), Ord(state)});
}

HRESULT MediaPlayer::FindConnectionPoint(const TGUID& iid, Ref<IConnectionPoint>& point) {
    // Cleared first, so that a caller gets no stale pointer along with the error.
    point = nullptr;
    if (iid != DIID_MediaPlayerEvents) return CONNECT_E_NOCONNECTION;
    point = this;
    return S_OK;
}

HRESULT MediaPlayer::Advise(IUnknown* sink, int& cookie) {
    // Events are sent through `IDispatch`, so a sink without it is refused.
    const auto events = Query<IDispatch>(sink);
    if (!events) return CONNECT_E_CANNOTCONNECT;
    // Cookies count up and are not used again, so an old one cannot disconnect a later sink.
    cookie = next_cookie_++;
    sinks_.emplace_back(cookie, events);
    return S_OK;
}

HRESULT MediaPlayer::Unadvise(int cookie) {
    return std::erase_if(sinks_, [&](const auto& sink) { return sink.first == cookie; }) ? S_OK
                                                                                         : CONNECT_E_NOCONNECTION;
}

// Climbs from the widget to the nearest peer that has a control and gives that control's handle.
// It fails as long as no widget has been made.
HRESULT MediaPlayer::GetWindow(THandle& window) {
    window = 0;
    for (QWidget* widget = widget_; widget; widget = widget->parentWidget()) {
        if (auto* peer = dynamic_cast<Peer*>(widget); peer && peer->Control()) {
            window = peer->Control()->GetHandle();
            return S_OK;
        }
    }
    return E_FAIL;
}

// Builds the view above a bar with the buttons and the slider. Everything is owned by its Qt
// parent, so the caller has nothing to delete. It may be called again for a new window; the
// members then point to the latest widgets.
QWidget* MediaPlayer::CreateInPlaceWidget(QWidget* parent) {
    auto* widget = MakeChild<QWidget>(parent);
    auto* layout = MakeChild<QVBoxLayout>(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* video = MakeChild<VideoView>(widget);
    layout->addWidget(video, 1);
    auto* bar = MakeChild<QWidget>(widget);
    auto* row = MakeChild<QHBoxLayout>(bar);
    row->setContentsMargins(2, 2, 2, 2);
    const auto addButton = [&](QStyle::StandardPixmap icon, auto action) {
        auto* button = MakeChild<QToolButton>(bar);
        button->setIcon(widget->style()->standardIcon(icon));
        button->setAutoRaise(true);
        row->addWidget(button);
        // With the player as context, a click does nothing once this object is gone, even if the
        // button is still there.
        QObject::connect(button, &QToolButton::clicked, player_.get(), [this, action] { Dispatch([&] { action(); }); });
    };
    addButton(QStyle::SP_MediaPlay, [this] { Play(); });
    addButton(QStyle::SP_MediaPause, [this] { Pause(); });
    addButton(QStyle::SP_MediaStop, [this] { Stop(); });
    auto* slider = MakeChild<QSlider>(bar);
    slider->setOrientation(Qt::Horizontal);
    row->addWidget(slider, 1);
    // The slider counts in milliseconds, as Qt's duration and position do.
    QObject::connect(player_.get(), &QMediaPlayer::durationChanged, slider,
                     [slider](qint64 duration) { slider->setRange(0, static_cast<int>(duration)); });
    QObject::connect(player_.get(), &QMediaPlayer::positionChanged, slider, [slider](qint64 position) {
        // While the user drags the slider, playing must not pull it away from the mouse.
        if (!slider->isSliderDown()) slider->setValue(static_cast<int>(position));
    });
    // The jump is made when the slider is let go. It goes through the property, in seconds, so the
    // sinks hear of it as of any other change of position.
    QObject::connect(slider, &QSlider::sliderReleased, player_.get(),
                     [this, slider] { Dispatch([&] { PutValue(CurrentPosition, slider->value() / 1000.0); }); });
    layout->addWidget(bar);
    player_->setVideoOutput(video->Sink());
    // A window made again has a new view before the old one goes.
    QObject::connect(video, &QObject::destroyed, player_.get(), [this] {
        // `video_` is null when the view that goes is the current one. If a newer view has taken
        // its place, the output is already directed there and stays.
        if (!video_) player_->setVideoOutput(nullptr);
    });
    widget_ = widget;
    video_ = video;
    bar_ = bar;
    // Properties may have been set before there was a widget; they take effect here.
    ApplyLook();
    return widget;
}

// Leaves out widgets that do not exist, so properties can be put before the window is made or
// after it has gone.
void MediaPlayer::ApplyLook() {
    if (bar_) bar_->setVisible(Flag(ShowControls));
    if (widget_) widget_->setEnabled(Flag(DISPID_ENABLED));
    if (video_) video_->SetBackground(ToQColor(GetValue(DisplayBackColor).AsInteger()));
}

}  // namespace

void RegisterMediaPlayerClass() {
    // The factory makes a new player for each request.
    RegisterComClass(CLSID_MediaPlayer, "MediaPlayer.MediaPlayer.1",
                     [] { return Ref<IUnknown>(NewRef<MediaPlayer>()); });
}

}  // namespace qx
