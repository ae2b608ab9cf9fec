#pragma once

// The members that every media player publishes, for the players' own Publish to declare.

#include "controls/media/media_player.h"
#include "platform/rtl/properties.h"

namespace qx {

namespace detail {

template <class Player, class Value, Value (TOleControl::*Get)(DISPID), void (TOleControl::*Set)(DISPID, Value)>
void PublishByIds(Publisher<Player>& published, std::initializer_list<std::pair<const char*, DISPID>> properties) {
    for (const auto& [name, id] : properties) {
        published.Property(
            name, [id](Player& self) { return (self.*Get)(id); },
            [id](Player& self, Value value) { (self.*Set)(id, value); });
    }
}

}  // namespace detail

/// The player's properties and events, with `AcceptDroppedFiles`, `OnFilesDropped` and `Frame`.
template <class Self>
void PublishMediaPlayerMembers(Publisher<Self>& published) {
    published.Property("AcceptDroppedFiles", &Self::GetAcceptDroppedFiles, &Self::SetAcceptDroppedFiles).Default(false);
    published.Event("OnFilesDropped", &Self::OnFilesDropped);
    published.Property("Frame", &Self::GetFrame, &Self::SetFrame);
    detail::PublishByIds<Self, double, &TOleControl::GetDoubleProp, &TOleControl::SetDoubleProp>(
        published, {{"CurrentPosition", 1027}, {"Rate", 1028}, {"SelectionStart", 15}, {"SelectionEnd", 16}});
    detail::PublishByIds<Self, int, &TOleControl::GetIntegerProp, &TOleControl::SetIntegerProp>(
        published, {{"CurrentMarker", 1029},
                    {"PlayCount", 1030},
                    {"CursorType", 1044},
                    {"Volume", 19},
                    {"Balance", 20},
                    {"VideoBorderWidth", 1101},
                    {"Language", 1095},
                    {"AudioStream", 1096},
                    {"DisplaySize", 1032},
                    {"DisplayMode", 32}});
    for (const auto& [name, id] : {std::pair{"FileName", 1026},
                                   {"BaseURL", 1082},
                                   {"DefaultFrame", 1083},
                                   {"CaptioningID", 1085},
                                   {"SAMIStyle", 1097},
                                   {"SAMILang", 1098},
                                   {"SAMIFileName", 1099}}) {
        published.Property(
            name, [id](Self& self) { return self.GetStringProp(id); },
            [id](Self& self, const std::string& value) { self.SetStringProp(id, value); });
    }
    detail::PublishByIds<Self, bool, &TOleControl::GetWordBoolProp, &TOleControl::SetWordBoolProp>(
        published, {{"AutoStart", 1017},
                    {"AutoRewind", 1018},
                    {"SendKeyboardEvents", 1013},
                    {"SendMouseClickEvents", 1014},
                    {"SendMouseMoveEvents", 1015},
                    {"ClickToPlay", 1025},
                    {"EnableContextMenu", 1021},
                    {"AllowChangeDisplaySize", 1056},
                    {"SendOpenStateChangeEvents", 1062},
                    {"SendWarningEvents", 1063},
                    {"SendErrorEvents", 1064},
                    {"SendPlayStateChangeEvents", 1069},
                    {"InvokeURLs", 1020},
                    {"AnimationAtStart", 1045},
                    {"TransparentAtStart", 1022},
                    {"ShowDisplay", 22},
                    {"ShowControls", 23},
                    {"ShowPositionControls", 24},
                    {"ShowTracker", 26},
                    {"EnablePositionControls", 27},
                    {"EnableTracker", 29},
                    {"Enabled", DISPID_ENABLED},
                    {"VideoBorder3D", 1103},
                    {"ShowGotoBar", 1088},
                    {"ShowStatusBar", 1086},
                    {"ShowCaptioning", 1084},
                    {"ShowAudioControls", 1107},
                    {"Mute", 1089},
                    {"PreviewMode", 1091},
                    {"AutoSize", -500},
                    {"EnableFullScreenControls", 1108},
                    {"WindowlessVideo", 1112}});
    detail::PublishByIds<Self, TColor, &TOleControl::GetTColorProp, &TOleControl::SetTColorProp>(
        published, {{"DisplayForeColor", 36}, {"DisplayBackColor", 37}, {"VideoBorderColor", 1102}});
    published.Event("OnDVDNotify", &Self::OnDVDNotify);
    published.Event("OnEndOfStream", &Self::OnEndOfStream);
    published.Event("OnOpenStateChange", &Self::OnOpenStateChange);
    published.Event("OnPlayStateChange", &Self::OnPlayStateChange);
    published.Event("OnScriptCommand", &Self::OnScriptCommand);
    published.Event("OnBuffering", &Self::OnBuffering);
    published.Event("OnError", &Self::OnError);
    published.Event("OnMarkerHit", &Self::OnMarkerHit);
    published.Event("OnWarning", &Self::OnWarning);
    published.Event("OnNewStream", &Self::OnNewStream);
    published.Event("OnDisconnect", &Self::OnDisconnect);
    published.Event("OnPositionChange", &Self::OnPositionChange);
    published.Event("OnDisplayModeChange", &Self::OnDisplayModeChange);
    published.Event("OnReadyStateChange", &Self::OnReadyStateChange);
}

}  // namespace qx
