/*
 * Holds the captions, hints, file filters and message formats that the dialogs show. Each text is
 * an inline constant, so every source that includes it shares one object, and tables can keep its
 * address, as the about box does for its labels. Some texts are formats or beginnings of sentences
 * that the dialogs complete, so their placeholders and trailing spaces are part of how they are
 * used.
 */
#pragma once

#include "platform/rtl/text/resource_string.h"

// The texts of the library's dialogs.

namespace qx {

// Stands in the title of the about box unless the caller passes a caption.
inline constexpr ResourceString RStrAboutDlgCaption = "Information about this Software";
inline constexpr ResourceString RStrOperationReport = "Operation Report";
inline constexpr ResourceString RStrSaveOperationReport = "Save Operation Report to File";
// A filter is a pair, the name to display and the pattern to match, divided by a bar; the pattern
// in parentheses is display text only.
inline constexpr ResourceString RStrFileFilterTXTFiles = "Text Files (*.txt)|*.txt";
inline constexpr ResourceString RStrFileFilterRTFFiles = "Rich Text Files (*.rtf)|*.rtf";
inline constexpr ResourceString RStrFileFilterAllFiles = "All Files (*.*)|*.*";
inline constexpr ResourceString RStrConsumedTime = "Consumed Time: ";
inline constexpr ResourceString RStrRemainingTime = "Remaining Time: ";
/// Where the exception dialog sends its reports: settings of the deployment, empty until it makes them.
inline constexpr ResourceString RStrQXSupportName = "";
inline constexpr ResourceString RStrQXSupportMailAddr = "";
inline constexpr ResourceString RStrQXSupportMailSubject = "";
inline constexpr ResourceString RStrOperationTerminationNormal = "Normal";
inline constexpr ResourceString RStrOperationTerminationCanceled = "Canceled by User";
inline constexpr ResourceString RStrOverallProgress = "Overall Progress";
inline constexpr ResourceString RStrPleaseWait = "Please Wait ...";
inline constexpr ResourceString RStrOperating = "Operation in Progress ...";
inline constexpr ResourceString RStrHintBtnPrint = "Print";
// The exception dialog appends the support name, hence the space at the end.
inline constexpr ResourceString RStrHintBtnMail = "Send this exception to ";
inline constexpr ResourceString RStrHintPrint = "Print";
inline constexpr ResourceString RStrHintSaveToFile = "Save to File";
inline constexpr ResourceString RStrHintCopyToClipboard = "Copy to Clipboard";
inline constexpr ResourceString RStrHintChangeFont = "Change Font";
inline constexpr ResourceString RStrHintSearch = "Search";
inline constexpr ResourceString RStrHintClear = "Clear";
inline constexpr ResourceString RStrHintWrapLines = "Wrap Lines";
inline constexpr ResourceString RStrHintLoadFromFile = "Load From File";

inline constexpr ResourceString RStrList = "List";
inline constexpr ResourceString RStrExceptionDlgCaption = "Exception in Application: %s";
// Takes the function's name and then the result code twice, in hexadecimal and in decimal, so code
// 2 reads "0x2 (2)". Callers must pass the code two times.
inline constexpr ResourceString RStrMapiError = "Mail System error in function %s: 0x%x (%d).";
// The placeholder at the end receives the whole report; the blank lines above the rule leave room
// for the sender's own words.
inline constexpr ResourceString RStrMailNote =
    "Hello,\r\n\r\nthe following exception has been raised by an application of mine.\r\n\r\n\r\n\r\n"
    "============================================\r\n\r\n%s";
// Has no colon of its own; the about box adds it.
inline constexpr ResourceString RStrWeb = "Web";
inline constexpr ResourceString RStrDataStorage = "Data Storage";
inline constexpr ResourceString RStrLoadDataFromFile = "Load Data from File";
inline constexpr ResourceString RStrSaveDataToFile = "Save Data to File";
inline constexpr ResourceString RStrCompilerVersion = "Compiler Version";
inline constexpr ResourceString RStrPackageVersion = "Package Version";

}  // namespace qx
