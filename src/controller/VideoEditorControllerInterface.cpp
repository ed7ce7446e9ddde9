/*
 * Defines the constructor, which passes on the parent, and the defaulted destructor.
 */
#include "VideoEditorControllerInterface.h"

VideoEditorControllerInterface::VideoEditorControllerInterface(QObject* parent) : QObject(parent) {}

VideoEditorControllerInterface::~VideoEditorControllerInterface() = default;
