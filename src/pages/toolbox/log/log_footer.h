#pragma once

#include <QWidget>

#include <functional>

class BouncingDots;
class StyledText;
class TextButton;

namespace toolbox::log {

// The line under the log table: "Loading more... " with blue bouncing dots while older rows
// load; otherwise "<total> shown" once every row counted is shown, or "<shown> of <total> shown "
// with a "More" button that asks for older rows. Numbers are written "1,234".
class LogFooter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 32;
    static constexpr double dotsSize = 50;
    static constexpr int dotsCycleMs = 1400;

    explicit LogFooter(std::function<void()> onMore, QWidget *parent = nullptr);

    void showLoadingMore();
    void showCounts(qint64 shown, qint64 total);

    // The footer's text as shown.
    QString text() const;
    TextButton *moreButton() const { return m_more; }
    BouncingDots *dots() const { return m_dots; }

private:
    StyledText *m_text;
    BouncingDots *m_dots;
    TextButton *m_more;
};

} // namespace toolbox::log
