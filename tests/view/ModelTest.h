#pragma once

#include <QObject>

// The 3D model: frame values, scene content, captions and the rendered image.
class ModelTest : public QObject {
    Q_OBJECT
private slots:
    void reportCoilLayout();
    void sceneContent_data();
    void sceneContent();
    void helixFollowsTheWinding_data();
    void helixFollowsTheWinding();
    void caption_data();
    void caption();
    void darkScale();
    void imageSize_data();
    void imageSize();
    void matchesReference_data();
    void matchesReference();
    void tilesAndThreadsLeaveNoTrace_data();
    void tilesAndThreadsLeaveNoTrace();
    void framesInSequenceLeaveNoTrace_data();
    void framesInSequenceLeaveNoTrace();
    void takenOverTasksLeaveNoTrace_data();
    void takenOverTasksLeaveNoTrace();
    void recentFrameTimes_data();
    void recentFrameTimes();
    void threadCountFollowsLoadAndFrames_data();
    void threadCountFollowsLoadAndFrames();
    void threadCountFollowsLoadChange_data();
    void threadCountFollowsLoadChange();
    void renderThreadsSetting_data();
    void renderThreadsSetting();
    void paintedAsThePlainComposition_data();
    void paintedAsThePlainComposition();
};
