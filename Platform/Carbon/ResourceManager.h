#pragma once

#include <stdint.h>

// The current resource file of the process: the file that resource lookups search first.
int16_t CurResFile();
void UseResFile(int16_t file);
