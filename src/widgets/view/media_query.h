#pragma once

#include <QObject>

class QWidget;

// The media settings a view is shown with; today the text scale: how much larger than its
// nominal size text is drawn (the developer's text-scale override, 1 without one). The root
// view provides one; `root()` serves where none is provided.
class MediaQuery : public QObject
{
    Q_OBJECT
public:
    explicit MediaQuery(QObject *parent = nullptr);

    double textScaleFactor() const { return m_textScaleFactor; }
    // Notifies when the factor changes.
    void setTextScaleFactor(double factor);

    // The size at which text of nominal size `fontSize` is drawn.
    double scale(double fontSize) const { return fontSize * m_textScaleFactor; }

    // The application's own, found where no view above provides one.
    static MediaQuery &root();
    // The nearest one provided at or above `view` (the root's when none); with `listen` the
    // view is refreshed when it changes.
    static MediaQuery &of(QWidget *view, bool listen = true);

Q_SIGNALS:
    void changed();

private:
    double m_textScaleFactor = 1;
};
