/*
 * Passes text to one of two message routines; only the text for ShowMessage goes through ToCp1250.
 */
#include "media/media_messages.h"

#include "base/windows.h"
#include "platform/codepage.h"
#include "windows/shell_windows.h"

void TellLearner(const QString& text) {
    if (Windows.Form20) {
        ShowMessage(ToCp1250(text));
    } else {
        ShowPlainMessage(text);
    }
}

void MediaMessageBox(const QString& text) {
    ShowPlainMessage(text);
}
