#include "media/media_messages.h"

#include "app/shell_windows.h"
#include "platform/codepage.h"

void TellLearner(const QString& text) {
    if (Form20) {
        ShowMessage(ToCp1250(text));
    } else {
        ShowPlainMessage(text);
    }
}

void MediaMessageBox(const QString& text) { ShowPlainMessage(text); }
