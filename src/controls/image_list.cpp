/*
 * Stores frame strips in a vector whose positions are the indices callers use. Add checks a file
 * and passes it to AddImage, which makes the background transparent and works out the frame width;
 * Draw and the getters look entries up through entry(), which turns a bad index into null. Indices
 * stay valid as pictures are appended, until Clear.
 */
#include "controls/image_list.h"

#include "controls/image.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QPainter>

int TMyImageList::Add(const std::string& fileName, int frameCount, int defaultLeft,
                      int defaultTop) {
    const QString local = ResolvePath(fileName);
    QImage picture(local);
    if (picture.isNull())
        throw ImageListError("Nie moge otworzyc pliku : \"" + local.toStdString() + "\"");
    // The zero test comes first because the remainder by zero is undefined. A strip 99 wide passes
    // with 3 frames of 33; one 100 wide is refused.
    if (frameCount <= 0 || picture.width() % frameCount != 0)
        throw ImageListError("Dlugosc obrazka nie dzieli sie przez podana liczbe klatek (" +
                             local.toStdString() + ")");
    return AddImage(picture, frameCount, defaultLeft, defaultTop);
}

int TMyImageList::AddImage(const QImage& picture, int frameCount, int defaultLeft, int defaultTop) {
    TMyBitmap bitmap;
    // Unlike Add, this refuses nothing: a count of zero or less makes the whole picture one frame,
    // and 100 pixels in 3 frames gives 33, leaving the last column unused.
    bitmap.FrameWidth = frameCount > 0 ? picture.width() / frameCount : picture.width();
    bitmap.Bitmap = WithTransparentColour(picture);
    bitmap.DefaultLeft = defaultLeft;
    bitmap.DefaultTop = defaultTop;
    m_entries.push_back(std::move(bitmap));
    return Count() - 1;
}

void TMyImageList::Clear() {
    m_entries.clear();
}

// The pointer goes into the vector, so it must not be kept across an Add or Clear.
const TMyBitmap* TMyImageList::entry(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

void TMyImageList::Draw(QPainter& painter, int index, int frame, const QRect& clip) const {
    const TMyBitmap* bitmap = entry(index);
    // A null picture is stored with width 0; stopping here avoids dividing by it.
    if (!bitmap || bitmap->FrameWidth <= 0) return;
    const int frames = bitmap->Bitmap.width() / bitmap->FrameWidth;
    // With 3 frames, frame 7 becomes 2 and frame -1 becomes 0.
    frame = std::clamp(frame, 0, std::max(frames - 1, 0));
    const int frameLeft = frame * bitmap->FrameWidth;
    if (clip.isEmpty()) {
        painter.drawImage(QPoint(0, 0), bitmap->Bitmap,
                          QRect(frameLeft, 0, bitmap->FrameWidth, bitmap->Bitmap.height()));
    } else {
        // The clip is in frame coordinates: with frames 33 wide, a clip starting at x 5 of frame 2
        // reads from x 71 and is drawn at x 5.
        painter.drawImage(clip.topLeft(), bitmap->Bitmap, clip.translated(frameLeft, 0));
    }
}

int TMyImageList::FrameWidth(int index) const {
    const TMyBitmap* bitmap = entry(index);
    return bitmap ? bitmap->FrameWidth : 33;
}

int TMyImageList::Height(int index) const {
    const TMyBitmap* bitmap = entry(index);
    return bitmap ? bitmap->Bitmap.height() : 33;
}

int TMyImageList::DefaultLeft(int index) const {
    const TMyBitmap* bitmap = entry(index);
    return bitmap ? bitmap->DefaultLeft : 33;
}

int TMyImageList::DefaultTop(int index) const {
    const TMyBitmap* bitmap = entry(index);
    return bitmap ? bitmap->DefaultTop : 33;
}

int TMyImageList::FrameCount(int index) const {
    const TMyBitmap* bitmap = entry(index);
    return bitmap && bitmap->FrameWidth > 0 ? bitmap->Bitmap.width() / bitmap->FrameWidth : 0;
}

void TMyImageList::SetDefaultPosition(int index, int left, int top) {
    if (index < 0 || index >= Count()) return;
    m_entries[static_cast<size_t>(index)].DefaultLeft = left;
    m_entries[static_cast<size_t>(index)].DefaultTop = top;
}
