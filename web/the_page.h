#pragma once
// The page's one window, made at its first use, for the entry points of every file.

#include "web/page_window.h"

PageWindow& ThePage();
