#pragma once

#include <QDateTime>
#include <QWidget>

class SvgSource;
class SvgPictureView;

// A calendar sheet showing a month and a day of the month (red header band with the month's
// short name, the day number below, two binder rings), drawn with a soft shadow. Each distinct
// month and day is one picture in the icon registry, made on first use and kept.
class CustomCalendarDateIcon : public QWidget
{
    Q_OBJECT
public:
    CustomCalendarDateIcon(double width, double height, const QDateTime &date,
                           QWidget *parent = nullptr);

    // The registered picture of the month and day of `date`, made when missing.
    static SvgSource &sourceFor(const QDateTime &date);
    // Its registry key: month text, the middle fragment, day text.
    static QString keyFor(const QDateTime &date);

private:
    SvgPictureView *m_view;
};
