/*
 * Runs short sounds through the one shared player, reopening it only when the requested name
 * differs from the loaded one or nothing is open. The registered timer follows the sound: it
 * starts after Play and is stopped before the player is. Closing passes through the stop path
 * first, so a sound still playing has its timer off before its file is released.
 */
#include "media/playback.h"

#include "base/windows.h"
#include "controls/holder.h"
#include "media/media_messages.h"
#include "media/media_player.h"
#include "platform/paths.h"

#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

// The QPointer turns null when the timer is destroyed, so a screen that goes away without
// unregistering leaves no dangling pointer here.
QPointer<QTimer>& progressTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

void RegisterProgressTimer(QTimer* timer) {
    progressTimer() = timer;
}

QTimer* RegisteredProgressTimer() {
    return progressTimer();
}

void PlaySound(const std::string& file, bool wait) {
    if (file.empty()) return;
    if (!PathExists(file)) {
        TellLearner(QStringLiteral("Brak pliku: ") + ResolvePath(file) + QStringLiteral("."));
        return;
    }
    if (!Windows.MediaPlayer1) {
        std::fprintf(stderr, "vandorel: no shared player to play %s\n",
                     qPrintable(ResolvePath(file)));
        return;
    }
    TMediaPlayer& player = *Windows.MediaPlayer1;
    // Names are compared as given, so another spelling of the same path counts as a different file
    // and opens afresh.
    if (player.FileName != file || !player.IsOpen()) {
        player.Close();
        player.FileName = file;
        if (!player.Open()) {
            if (player.Abandoned()) return;
            TellLearner(QStringLiteral("Nie można odtworzyć pliku ") + ResolvePath(file) +
                        QStringLiteral(".\n") + player.LastError());
            return;
        }
    }
    player.Wait = wait;
    player.Play();
    if (QTimer* timer = progressTimer()) timer->start();
}

void ClosePlayback() {
    StopPlayback();
    if (Windows.MediaPlayer1 && Windows.MediaPlayer1->IsOpen()) Windows.MediaPlayer1->Close();
}

void StopPlayback() {
    if (!Windows.MediaPlayer1) return;
    TMediaPlayer& player = *Windows.MediaPlayer1;
    if (player.Mode() != TMPMode::Playing && player.Mode() != TMPMode::Paused) return;
    if (QTimer* timer = progressTimer()) timer->stop();
    player.Stop();
    player.Seek(0);
}
