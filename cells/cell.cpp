// Placeholder until this subsystem is built.
#include "cells/cell.h"

namespace quorila {

void Cell::Start() {}
void Cell::ActionColor(int) {}
void Cell::ActionColorSet(int) {}
void Cell::ActionSelect() {}
void Select::Start() {}
void Select::ActionSelect() {}
void Select::ActionUnselect() {}
void Select::ActionUnselectOk() {}

}  // namespace quorila
