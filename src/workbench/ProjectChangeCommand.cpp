#include "workbench/ProjectChangeCommand.h"

#include <utility>

bool operator==(const WorkbenchSnapshot& a, const WorkbenchSnapshot& b) {
    return a.wireIndex == b.wireIndex && a.project == b.project;
}

ProjectChangeCommand::ProjectChangeCommand(WorkbenchSnapshot before, WorkbenchSnapshot after,
                                           int mergeId, bool joinsPrevious, Apply apply)
    : stateBefore(std::move(before))
    , stateAfter(std::move(after))
    , mergeId(mergeId)
    , joinsPrevious(joinsPrevious)
    , apply(std::move(apply)) {}

bool ProjectChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ProjectChangeCommand*>(other);
    if (!next->joinsPrevious)
        return false;
    stateAfter = next->stateAfter;
    return true;
}

void ProjectChangeCommand::undo() {
    apply(stateBefore);
    shown = false;
}

void ProjectChangeCommand::redo() {
    if (shown)
        return;
    apply(stateAfter);
    shown = true;
}
