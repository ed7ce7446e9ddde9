#pragma once

class QListView;

// A gallery's grid: fixed cells that wrap across the width, no selection, frame or scroll bars,
// hover tracked and the panel's background showing through.
void setUpGalleryGrid(QListView& view);
