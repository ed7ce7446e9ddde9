#include "library/ui/CreationEditorSurfaces.h"

#include "app/ui/AppStyle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* notice(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppStyle::setSecondary(label);
    return label;
}

// Shows the export status until the planner's post editor is built in.
class PostEditorNotice final : public PostDraftEditor {
public:
    explicit PostEditorNotice(QWidget* parent)
        : PostDraftEditor(parent)
    {
        setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(notice(QStringLiteral("The post editor opens here."), this));
        m_status = static_cast<QLabel*>(notice({}, this));
        layout->addWidget(m_status);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    void setPreparedMedia(const std::optional<ContentPost>&) override {}
    void setExportStatus(const std::optional<QString>& status) override { m_status->setText(status.value_or(QString())); }

private:
    QLabel* m_status = nullptr;
};

class StandardSurfaces final : public CreationEditorSurfaces {
public:
    QWidget* videoEditor(const VideoEditorSetup&, QWidget* parent) override
    {
        return notice(QStringLiteral("The video editor opens here."), parent);
    }
    QWidget* graphicEditor(const GraphicEditorSetup&, QWidget* parent) override
    {
        return notice(QStringLiteral("The graphic editor opens here."), parent);
    }
};

} // namespace

PostDraftEditor* CreationEditorSurfaces::postEditor(const PostEditorSetup&, QWidget* parent)
{
    return new PostEditorNotice(parent);
}

CreationEditorSurfaces& CreationEditorSurfaces::standard()
{
    static StandardSurfaces surfaces;
    return surfaces;
}
