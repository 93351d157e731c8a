#include "app/quick_deal.h"

QuickDeal quickDeal;
