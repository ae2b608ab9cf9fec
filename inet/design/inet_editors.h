#pragma once

#include "controls/design/package_about.h"

// How designers show the internet components.

namespace qx {

/// "About" and the file name of qxinet.
std::string QXInetAboutCaption();
/// The package about box of qxinet.
void QXShowInetPackageAbout();

class TINetAboutProperty : public WithPackageAboutProperty<QXInetAboutCaption, QXShowInetPackageAbout> {
    QX_CLASS(TINetAboutProperty, TPropertyEditor);
};

class TINetComponentEditor : public WithPackageAboutVerb<TDefaultEditor, QXInetAboutCaption, QXShowInetPackageAbout> {
    QX_CLASS(TINetComponentEditor, TDefaultEditor);
};

namespace inet_reg {

/// Puts the session and the connections on the palette page "QXINet", and registers their editors.
void Register();

}  // namespace inet_reg

}  // namespace qx
