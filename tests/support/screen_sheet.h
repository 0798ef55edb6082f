#pragma once

#include "widgets/view/watching_widget.h"

#include <QList>
#include <QString>

class QVBoxLayout;

// A sheet of views for the screen pictures: the theme's page background under a heading and
// captioned rows, so every picture test lays its views out the same way and follows a live
// theme switch.
class ScreenSheet : public WatchingWidget
{
public:
    explicit ScreenSheet(const QString &title, QWidget *parent = nullptr);

    // An empty caption adds no caption line.
    // A caption over a row of views, left-aligned and centred on the row's middle.
    void addRow(const QString &caption, const QList<QWidget *> &views);
    // A caption over one view that takes the sheet's width, or the maximum width it already has
    // where that is less (at the left); a view whose height follows its width gets the height of
    // the width it is given.
    void addBlock(const QString &caption, QWidget *view);

    // Takes `width` (or the width the sheet asks for, where more) and the height its views ask
    // for at that width as they are now. A sheet that is never shown hears nothing of its views'
    // sizes changing once its layouts have been worked out (the toolkit passes such a change up
    // only through shown widgets), so each layout under it is worked out anew.
    void fitToWidth(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addCaption(const QString &caption);

    QVBoxLayout *m_column;
};
