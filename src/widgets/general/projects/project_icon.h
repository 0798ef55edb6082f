#pragma once

#include "framework/lifeline.h"
#include "widgets/svg/svg_picture.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class Project;

// A project's picture, one shared object per address or server path for the whole run, so
// every place that shows a project reuses it (and what it loaded):
// - the server paths of the standard project and case pictures show the built-in ones, without
//   any request;
// - an address (with the service's host variants pointed at its base address) ending in ".svg"
//   shows that SVG picture, one ending in ".jpg", ".jpeg" or ".png" that bitmap in a circle;
//   both are fetched without the session and capped in size;
// - anything else shows the built-in project picture.
// A picture that cannot be loaded shows nothing. `createView` makes a view of it.
class ProjectIcon : public QObject
{
    Q_OBJECT
public:
    enum class Kind { builtin, svg, bitmap };
    enum class State { ready, loading, failed };

    // The shared icon of a path; without one, of the standard project picture.
    static QSharedPointer<ProjectIcon> fromUrl(const std::optional<QString> &path = std::nullopt);
    // Path -> icon, for the run.
    static const QHash<QString, QSharedPointer<ProjectIcon>> &map();
    // The four server paths of the standard pictures and the built-in picture of each.
    static const QHash<QString, const SvgPicture *> &remap();

    // The project's picture (its own, else the default) in a `size` square.
    static QWidget *sized(const Project *project, double size, QWidget *parent = nullptr);
    // The picture of a project, or `Project.defaultIcon` without one.
    static QSharedPointer<ProjectIcon> of(const Project *project);
    static QSharedPointer<ProjectIcon> defaultIcon();

    const QString &iconPath() const { return m_path; }
    Kind kind() const { return m_kind; }
    State state() const { return m_state; }
    // Where an SVG or bitmap picture is fetched from.
    const QUrl &address() const { return m_address; }
    // The picture drawn for `builtin` and, once loaded, for `svg`.
    const SvgPicture &picture() const { return m_picture; }
    const QImage &image() const { return m_image; }

    // A view of the picture, filling its box (`builtin` and `svg` kept in proportion, `bitmap`
    // covering a circle). Starts the one load of a network picture.
    QWidget *createView(QWidget *parent = nullptr);

Q_SIGNALS:
    // The network picture arrived or failed.
    void changed();

private:
    explicit ProjectIcon(QString path);
    void load();

    QString m_path;
    Kind m_kind = Kind::builtin;
    State m_state = State::ready;
    QUrl m_address;
    SvgPicture m_picture;
    QImage m_image;
    bool m_loadStarted = false;
    Lifeline m_lifeline;
};
