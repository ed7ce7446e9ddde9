/*
 * Hands the parent to QDialog, while subclasses must supply both setters.
 */
#include "planner/ui/PostDraftEditor.h"

PostDraftEditor::PostDraftEditor(QWidget* parent)
    : QDialog(parent)
{
}
