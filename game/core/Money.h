#pragma once
#include <climits>

// The sum of two amounts of money, held at INT_MAX or INT_MIN instead of wrapping,
// so a bank that is already huge never turns negative.
inline int AddMoney(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}
