/*
 * Loads a project's cover image only while the widget is visible, passing the loader's result to
 * the base cover.
 */
#include "library/ui/ProjectVideoCover.h"

#include "library/ProjectVideoCoverLoader.h"

ProjectVideoCover::ProjectVideoCover(const CreationProject& project, QWidget* parent)
    : CreationCover(QStringLiteral("film"), 0, parent)
    , m_project(project)
    , m_loader(new ProjectVideoCoverLoader(this))
{
    connect(m_loader, &ProjectVideoCoverLoader::imageChanged, this, [this] { setImage(m_loader->image()); });
}

void ProjectVideoCover::setProject(const CreationProject& project)
{
    m_project = project;
    // A hidden cover just keeps the project; the next show event loads it.
    if (isVisible())
        loadIfStale();
}

void ProjectVideoCover::showEvent(QShowEvent* event)
{
    CreationCover::showEvent(event);
    loadIfStale();
}

void ProjectVideoCover::loadIfStale()
{
    // Showing again at an already loaded revision costs no reload.
    if (!m_loader->loaded() || m_loader->revision() != m_project.revision)
        m_loader->load(m_project);
}
