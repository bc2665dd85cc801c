#pragma once
// The pictures that belong to the media windows themselves (not to the course): the
// microphone button of the voice analyser in its three looks, the analyser's curve check
// box, and the frame pieces and close button of the media window. Drawn in code.

#include <QImage>

// 1 normal, 2 under the pointer, 3 pressed (recording); 40x40.
QImage MicrophonePicture(int state);
// The curve check box, 22x22.
QImage CurveCheckBoxPicture(bool checked, bool underPointer = false);
// The media window's top frame (behind its title strip), height 20.
QImage MediaTopPicture(int width);
// A bottom frame piece of the media window (behind the transport buttons).
QImage MediaBottomPicture(int width, int height);
// The media window's close button, 18x18.
QImage MediaClosePicture();
