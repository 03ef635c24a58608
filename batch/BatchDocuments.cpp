/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "batch/BatchDocuments.h"

BatchDocuments::~BatchDocuments() = default;
