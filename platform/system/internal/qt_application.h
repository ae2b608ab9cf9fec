#pragma once

namespace qx {

/// Makes the process's QCoreApplication. The window layer points it at a function that makes a QApplication instead.
extern void (*MakeQtApplication)(int& argc, char** argv);

/// Makes Qt's application object unless there is one. It is never destroyed. Main thread only.
void StartMessageLoop();

}  // namespace qx
