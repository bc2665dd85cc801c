#pragma once
// The pictures of the dialogues screen that belong to the program rather than to a course:
// the speakers' faces (dial_a .. dial_e), the question mark that stands for an asked line or
// a missing word (img_pyt), the panel of the missing words (img_Panel), the three backgrounds of
// the translation box (img_small, img_medium, img_big), and the looks of a line's record button and
// of its switch between the model and the learner's recording. Drawn in code, once, with a
// transparent background.

#include <QImage>

// The face of speaker 1 to 5 (persons A to E), 20x20, each in its own colour with its letter;
// a null image for any other number.
const QImage& DialogueSpeakerPicture(int speaker);
// The question mark, 26x18.
const QImage& DialogueQuestionPicture();
// The translation box's background: 0 small (652x62), 1 medium (652x97), 2 big (652x212).
const QImage& TranslationBoxPicture(int size);
// The panel that holds the missing words of Drag & Drop, 535x74: a pale rounded panel.
const QImage& WordPanelPicture();
// A line's record button, 18x18: a microphone, red while recording.
const QImage& LineRecordPicture(bool recording);
// A line's switch, 18x18: a loudspeaker for the model, a person's head for the learner's own
// recording.
const QImage& LineSwitchPicture(bool own);
