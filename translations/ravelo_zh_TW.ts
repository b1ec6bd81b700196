<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>About</name>
    <message>
        <source>Ravelo %1
按号码分组统计开奖记录的遗漏次数。

许可证：MIT（版权所有 © 2026 Ravelo developers）
数据文件夹：%2</source>
        <translation>Ravelo %1
按號碼分組統計開獎記錄的遺漏次數。

授權條款：MIT（版權所有 © 2026 Ravelo developers）
資料夾：%2</translation>
    </message>
    <message>
        <source>关于 Ravelo</source>
        <translation>關於 Ravelo</translation>
    </message>
</context>
<context>
    <name>ChartWindow</name>
    <message>
        <source>保存图片</source>
        <translation>儲存圖片</translation>
    </message>
    <message>
        <source>无法将图片保存为“%1”。</source>
        <translation>無法將圖片儲存為「%1」。</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)</source>
        <translation>PNG 圖片(*.png)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>窗口系统的平台插件：xcb、wayland、offscreen …</source>
        <translation>視窗系統的平台外掛程式：xcb、wayland、offscreen …</translation>
    </message>
    <message>
        <source>X11 的显示，代替 DISPLAY。</source>
        <translation>X11 的顯示器，代替 DISPLAY。</translation>
    </message>
    <message>
        <source>控件的样式。</source>
        <translation>控制項的樣式。</translation>
    </message>
    <message>
        <source>Qt 的样式表文件。</source>
        <translation>Qt 的樣式表檔案。</translation>
    </message>
    <message>
        <source>Qt 的平台主题。</source>
        <translation>Qt 的平台主題。</translation>
    </message>
    <message>
        <source>Qt 的选项，见 Qt 的文档。</source>
        <translation>Qt 的選項，請見 Qt 的文件。</translation>
    </message>
    <message>
        <source>从右到左排列窗口。</source>
        <translation>由右至左排列視窗。</translation>
    </message>
    <message>
        <source>按号码分组统计开奖记录的遗漏次数。</source>
        <translation>按號碼分組統計開獎記錄的遺漏次數。</translation>
    </message>
    <message>
        <source>（DISPLAY 未设置）</source>
        <translation>（未設定 DISPLAY）</translation>
    </message>
    <message>
        <source>ravelo: 连接不到显示 %1，窗口无法打开。请在图形桌面中启动。</source>
        <translation>ravelo: 無法連線到顯示器 %1，視窗無法開啟。請在圖形桌面中啟動。</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>多餘的引數：%1</translation>
    </message>
</context>
<context>
    <name>CurrentMissChart</name>
    <message>
        <source>当前遗漏图</source>
        <translation>目前遺漏圖</translation>
    </message>
    <message>
        <source>当前遗漏</source>
        <translation>目前遺漏</translation>
    </message>
    <message>
        <source>最大遗漏</source>
        <translation>最大遺漏</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>无法启动文本编辑器：%1
%2</source>
        <translation>無法啟動文字編輯器：%1
%2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>找不到文本编辑器。</source>
        <translation>找不到文字編輯器。</translation>
    </message>
    <message>
        <source>%1 以代码 %2 退出。</source>
        <translation>%1 以代碼 %2 結束。</translation>
    </message>
    <message>
        <source>%1 异常终止。</source>
        <translation>%1 異常終止。</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>序数</source>
        <translation>序數</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>號碼</translation>
    </message>
    <message>
        <source>30行统计</source>
        <translation>30行統計</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>1．X数值请设置在10~50内。<byte value="xd"/>
2．模式2个数相乘必须等于X。</source>
        <translation>1．X數值請設定在10~50內。<byte value="xd"/>
2．模式2個數相乘必須等於X。</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>内存不足，操作未能完成，已停止。</source>
        <translation>記憶體不足，操作未能完成，已停止。</translation>
    </message>
    <message>
        <source>操作因意外错误而停止（%1）。</source>
        <translation>操作因意外錯誤而停止（%1）。</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>未知錯誤</translation>
    </message>
    <message>
        <source>找不到程序所在的文件夹，因此不知道数据文件夹在哪里。Ravelo 停止运行，没有读写任何文件。</source>
        <translation>找不到程式所在的資料夾，因此無法得知資料存放的位置。Ravelo 停止執行，沒有讀寫任何檔案。</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>&apos;%1&apos; 不是有效的整数值</source>
        <translation>&apos;%1&apos; 不是有效的整數值</translation>
    </message>
    <message>
        <source>无法打开文件 &quot;%1&quot;。%2</source>
        <translation>無法開啟檔案 &quot;%1&quot;。%2</translation>
    </message>
    <message>
        <source>无法创建文件 &quot;%1&quot;。%2</source>
        <translation>無法建立檔案 &quot;%1&quot;。%2</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>無法寫入 %1</translation>
    </message>
    <message>
        <source>数据文件名 &quot;%1.dat&quot; 无效：X 值不能含有 &quot;/&quot;、&quot;\&quot;、&quot;:&quot;、&quot;..&quot; 或 NUL。</source>
        <translation>資料檔名稱 &quot;%1.dat&quot; 無效：X 值不能含有 &quot;/&quot;、&quot;\&quot;、&quot;:&quot;、&quot;..&quot; 或 NUL。</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 有 %2 MB，但可用内存只有 %3 MB。</source>
        <translation>資料檔 &quot;%1&quot; 有 %2 MB，但可用記憶體只有 %3 MB。</translation>
    </message>
    <message>
        <source>读取数据文件 &quot;%1&quot; 约需 %2 MB 内存，但可用内存只有 %3 MB。</source>
        <translation>讀取資料檔 &quot;%1&quot; 約需 %2 MB 記憶體，但可用記憶體只有 %3 MB。</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 有 %2 期，统计约需 %3 MB 内存，但可用内存只有 %4 MB。</source>
        <translation>資料檔 &quot;%1&quot; 有 %2 期，統計約需 %3 MB 記憶體，但可用記憶體只有 %4 MB。</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 的期数太多，内存容纳不下。</source>
        <translation>資料檔 &quot;%1&quot; 的期數太多，記憶體容納不下。</translation>
    </message>
</context>
<context>
    <name>GroupCharts</name>
    <message>
        <source>出现次数：%1</source>
        <translation>出現次數：%1</translation>
    </message>
    <message>
        <source>理论次数：%1</source>
        <translation>理論次數：%1</translation>
    </message>
    <message>
        <source>当前遗漏：%1</source>
        <translation>目前遺漏：%1</translation>
    </message>
    <message>
        <source>最大遗漏：%1（止于%2）</source>
        <translation>最大遺漏：%1（止於%2）</translation>
    </message>
    <message>
        <source>最大遗漏：%1</source>
        <translation>最大遺漏：%1</translation>
    </message>
    <message>
        <source>平均遗漏：%1</source>
        <translation>平均遺漏：%1</translation>
    </message>
    <message>
        <source>近30期：%1</source>
        <translation>近30期：%1</translation>
    </message>
    <message>
        <source>走势图</source>
        <translation>走勢圖</translation>
    </message>
    <message>
        <source>当前遗漏图</source>
        <translation>目前遺漏圖</translation>
    </message>
    <message>
        <source>最大遗漏：%1（进行中）</source>
        <translation>最大遺漏：%1（進行中）</translation>
    </message>
</context>
<context>
    <name>TallyGrid</name>
    <message>
        <source>已复制 %1 × %2</source>
        <extracomment>The note after a copy: how many rows and how many columns went to the clipboard.</extracomment>
        <translation>已複製 %1 × %2</translation>
    </message>
    <message numerus="yes">
        <source>%n 行</source>
        <translation>
            <numerusform>%n 列</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 列</source>
        <translation>
            <numerusform>%n 欄</numerusform>
        </translation>
    </message>
    <message>
        <source>复制</source>
        <translation>複製</translation>
    </message>
</context>
<context>
    <name>Thelp</name>
    <message>
        <source>帮助</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>概述</source>
        <translation>概述</translation>
    </message>
    <message>
        <source>本软件主要用途是对一定范围内数值进行统计。</source>
        <translation>本軟體主要用途是對一定範圍內數值進行統計。</translation>
    </message>
    <message>
        <source>用法</source>
        <translation>用法</translation>
    </message>
    <message>
        <source>1．设置数值。先确定X值，X值是数值个数，范围(10~50)。如：</source>
        <translation>1．設定數值。先確定X值，X值是數值個數，範圍(10~50)。如：</translation>
    </message>
    <message>
        <source>&#x3000;X=10，意思是指对10个数值进行统计，10个数值为(01~10)；</source>
        <translation>&#x3000;X=10，意思是指對10個數值進行統計，10個數值為(01~10)；</translation>
    </message>
    <message>
        <source>&#x3000;X=20，意思是指对20个数值进行统计，20个数值为(01~20)。</source>
        <translation>&#x3000;X=20，意思是指對20個數值進行統計，20個數值為(01~20)。</translation>
    </message>
    <message>
        <source>2．填写模式。模式(X=A×B)，X值等于A乘以B。比如：</source>
        <translation>2．填寫模式。模式(X=A×B)，X值等於A乘以B。比如：</translation>
    </message>
    <message>
        <source>&#x3000;X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。</source>
        <translation>&#x3000;X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。</translation>
    </message>
    <message>
        <source>&#x3000;一般取A&gt;B。</source>
        <translation>&#x3000;一般取A&gt;B。</translation>
    </message>
    <message>
        <source>3．修改数据。软件含一个数据文件(36.dat)，是南粤风采好彩1</source>
        <translation>3．修改資料。軟體含一個資料檔(36.dat)，是南粵風采好彩1</translation>
    </message>
    <message>
        <source>&#x3000;的数据。如果要建立自己的数据文件，请参照该文件内容。设</source>
        <translation>&#x3000;的資料。如果要建立自己的資料檔，請參照該檔案內容。設</translation>
    </message>
    <message>
        <source>&#x3000;定X值时，会自动生成对应的空文件。</source>
        <translation>&#x3000;定X值時，會自動產生對應的空檔案。</translation>
    </message>
</context>
<context>
    <name>Tmain_</name>
    <message>
        <source>打开</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>模式=</source>
        <translation>模式=</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>順序</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Ravelo 号码分组统计</source>
        <translation>Ravelo 號碼分組統計</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>開啟...</translation>
    </message>
    <message>
        <source>数据文件(*.dat)</source>
        <translation>資料檔(*.dat)</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>走势图-%1</source>
        <translation>走勢圖-%1</translation>
    </message>
    <message>
        <source>走势图 %1</source>
        <translation>走勢圖 %1</translation>
    </message>
    <message>
        <source>遗漏</source>
        <translation>遺漏</translation>
    </message>
    <message>
        <source>出现</source>
        <translation>出現</translation>
    </message>
    <message>
        <source>期号</source>
        <translation>期號</translation>
    </message>
    <message>
        <source>滚轮缩放，拖动平移</source>
        <translation>滾輪縮放，拖曳平移</translation>
    </message>
    <message>
        <source>%1 走势图</source>
        <translation>%1 走勢圖</translation>
    </message>
    <message>
        <source>最大遗漏 %1</source>
        <translation>最大遺漏 %1</translation>
    </message>
    <message>
        <source>平均遗漏 %1</source>
        <translation>平均遺漏 %1</translation>
    </message>
    <message>
        <source>平均遗漏 -</source>
        <translation>平均遺漏 -</translation>
    </message>
</context>
</TS>
