/*
 * The performance-item table: named records kept for the whole run and deleted by the
 * application's shutdown. So far no record has fields and nothing fills the table.
 */
#pragma once

#include "shared/KvoHash.h"

struct STPerformanceItem
{
};

// Created on first use; null after DestroyPerformanceItems.
CKvoHash<STPerformanceItem>* GetPerformanceItems();
bool HasPerformanceItems();
void DestroyPerformanceItems();
