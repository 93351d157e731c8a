#pragma once
// The shop catalogue: the table backgrounds and the ad-free item with their built-in values.

void defineShopCatalogue();
