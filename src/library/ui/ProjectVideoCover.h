#pragma once

#include "library/ui/CreationCover.h"

#include "library/CreationProject.h"

class ProjectVideoCoverLoader;

// The cover of a video creation: the frame at the in point of its earliest clip, made in the
// background when the cover is first shown and again for every new revision; the film symbol
// until a frame is there and whenever none can be made.
class ProjectVideoCover final : public CreationCover {
    Q_OBJECT
public:
    explicit ProjectVideoCover(const CreationProject& project, QWidget* parent = nullptr);

    const CreationProject& project() const { return m_project; }
    // Takes the creation as saved now; a new revision makes the frame again while shown.
    void setProject(const CreationProject& project);
    ProjectVideoCoverLoader& loader() const { return *m_loader; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadIfStale();

    CreationProject m_project;
    ProjectVideoCoverLoader* m_loader;
};
