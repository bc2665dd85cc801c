#pragma once
// TMyImageList, the shared list of button pictures. Each picture is a strip of equally wide frames
// (the button shows one frame for its state); its bottom-left colour is transparent. Buttons refer
// to a picture by its index in the list.

#include <QImage>
#include <stdexcept>
#include <string>
#include <vector>

class QPainter;
class QRect;

// A picture that cannot be added: missing, unreadable, or not divisible into its frames.
class ImageListError : public std::runtime_error {
public:
    explicit ImageListError(const std::string& message) : std::runtime_error(message) {}
};

struct TMyBitmap {
    int FrameWidth = 0;
    QImage Bitmap; // with the transparent colour already made transparent
    int DefaultTop = 0;
    int DefaultLeft = 0;
};

class TMyImageList {
public:
    // Loads the picture named by a Windows-style path and appends it; returns its index.
    // Throws ImageListError with the documented text (and the file's full name).
    int Add(const std::string& fileName, int frameCount, int defaultLeft, int defaultTop);
    // Appends a picture already in memory (tests and built-in pictures).
    int AddImage(const QImage& picture, int frameCount, int defaultLeft = 0, int defaultTop = 0);
    void Clear();
    int Count() const { return static_cast<int>(m_entries.size()); }

    // Draws one frame at the painter's origin; the clip rectangle, when not empty, selects
    // the part of the frame. A frame beyond the picture's frames draws its last frame;
    // an index beyond the list draws nothing.
    void Draw(QPainter& painter, int index, int frame, const QRect& clip) const;

    // 33 for an index beyond the list, so an unloaded button measures 33x33.
    int FrameWidth(int index) const;
    int Height(int index) const;
    int DefaultLeft(int index) const;
    int DefaultTop(int index) const;
    int FrameCount(int index) const;
    void SetDefaultPosition(int index, int left, int top);

private:
    const TMyBitmap* entry(int index) const;
    std::vector<TMyBitmap> m_entries;
};
