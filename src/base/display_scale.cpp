#include "base/display_scale.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;
constexpr double kStep = 0.25;

double g_inEffect = 1.0;

QSettings computerSettings() {
    return QSettings(QStringLiteral("Vandorel"), QStringLiteral("Vandorel"));
}

const QString kScaleKey = QStringLiteral("display/scale");

// The largest step at or under `limit`, never under 1.
double stepUnder(double limit) {
    return std::max(1.0, std::floor(limit / kStep + 1e-9) * kStep);
}

} // namespace

const std::vector<double>& ScaleChoices() {
    static const std::vector<double> choices = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    return choices;
}

double FittingScale(int availableWidth, int availableHeight) {
    const double byHeight = 0.9 * availableHeight / kDesignHeight;
    const double byWidth = static_cast<double>(availableWidth) / kDesignWidth;
    return stepUnder(std::min(byHeight, byWidth));
}

double ScaleFor(std::optional<double> chosen, int availableWidth, int availableHeight) {
    if (!chosen) return FittingScale(availableWidth, availableHeight);
    // A factor at which the design is larger than the screen would leave parts of a window
    // out of reach (and the program refuses a screen under 800x600).
    const double whole = std::min(static_cast<double>(availableWidth) / kDesignWidth,
                                  static_cast<double>(availableHeight) / kDesignHeight);
    return std::min(*chosen, stepUnder(whole));
}

std::optional<double> ChosenScale() {
    bool number = false;
    const double value = computerSettings().value(kScaleKey).toDouble(&number);
    if (!number) return std::nullopt;
    for (double choice : ScaleChoices())
        if (std::abs(choice - value) < 1e-6) return choice;
    return std::nullopt;
}

void StoreChosenScale(std::optional<double> factor) {
    QSettings settings = computerSettings();
    if (factor)
        settings.setValue(kScaleKey, *factor);
    else
        settings.remove(kScaleKey);
    settings.sync();
}

double ApplyDisplayScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return g_inEffect;
    const QRect area = screen->availableGeometry();
    const double factor = ScaleFor(ChosenScale(), area.width(), area.height());
    // Qt has no public call for a factor decided after the application object exists (its
    // environment variable is read before the screens are known), so this uses the private
    // one Qt's own tests use. It must run before the first window is made.
    QHighDpiScaling::setGlobalFactor(factor);
    g_inEffect = factor;
    return factor;
}

double ScaleInEffect() {
    return g_inEffect;
}

void SmoothWhenScaled(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (device && device->devicePixelRatioF() != 1.0)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
}
