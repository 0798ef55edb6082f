#pragma once

#include <QWidget>

class LoadingPageSpinner;
class StyledText;

// A page that is still loading: a headline ("Loading icons") over the busy dots, centred on
// the page.
class PageLoading : public QWidget
{
    Q_OBJECT
public:
    static constexpr int gap = 20;

    explicit PageLoading(const QString &text, QWidget *parent = nullptr);

    StyledText *headline() const { return m_headline; }
    LoadingPageSpinner *spinner() const { return m_spinner; }

private:
    StyledText *m_headline;
    LoadingPageSpinner *m_spinner;
};
