/*
 * Puts a result of two columns and two rows into the table model and reads it back through the Qt
 * calls: text and numbers keep their values, null and row 5 give an invalid variant.
 */
#include "plataforma/ui/ModeloResultado.h"

#include <gtest/gtest.h>

using namespace plataforma;

TEST(ModeloResultado, ShowsFieldsAsColumnsAndNullAsEmptyCell)
{
    ModeloResultado m;
    m.PonResultado(Resultado({"Referencia", "Precio"}, {{Valor("A-1"), Valor(2.5)}, {Valor(), Valor(3)}}));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Precio");
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "A-1");
    EXPECT_DOUBLE_EQ(m.data(m.index(0, 1)).toDouble(), 2.5);
    EXPECT_FALSE(m.data(m.index(1, 0)).isValid());
    EXPECT_EQ(m.data(m.index(1, 1)).toLongLong(), 3);
    EXPECT_FALSE(m.data(m.index(5, 0)).isValid());
}
