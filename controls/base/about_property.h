#pragma once

#include <string>

#include "platform/rtl/class_info.h"

namespace qx {

/// "About" and the file name of qxbase.
std::string QXBaseAboutCaption();

/// Publishes the class's `GetAbout` as "About", which is never stored, and to which writing does nothing. A designer
/// opens the library's about box from it.
template <class T>
void PublishAbout(Publisher<T> published) {
    published.Property("About", &T::GetAbout, [](T&, const std::string&) {}).Stored(false);
}

}  // namespace qx
