#pragma once
#include "common/group.h"

// Capacity steps of the machine's compressor for the part-load points, largest
// first; rebuilt whole, length included, from the first compressor's row.
#define VANTIX_FIELDS_GradiniESEER(F, V, A, B) \
    F(VDynArray<String>, Gradini) /* compressor id of step n, from 0 */
VANTIX_GROUP(GradiniESEER)
