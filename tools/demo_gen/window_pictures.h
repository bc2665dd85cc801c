#pragma once
// Backgrounds and captions of the program's windows. Those with wording exist once per
// interface language (Lang_r\N\gfx_r\...); the panels and illustrations without wording
// lie in the program's own gfx_r folder.

#include "demo_gen/labels.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace demo {

// Language pictures: file names under Lang_r\N\gfx_r\ (without the folder). The network
// windows' pictures exist only in the folder of language 0.
QStringList LanguagePictureNames(const QString& editionLetter, bool firstLanguageFolder);
QImage DrawLanguagePicture(const QString& name, const Labels& labels, const QString& editionLetter);

// Pictures of the program folder's gfx_r\ (without the folder), with no wording.
QStringList ProgramPictureNames(const QString& editionLetter);
QImage DrawProgramPicture(const QString& name, const QString& editionLetter);

// The frames of the main menu's dot animation (59 x 8): dots that run from left to right.
QList<QImage> DotAnimationFrames();

} // namespace demo
